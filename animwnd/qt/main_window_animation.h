// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Binds the minimize and restore animation component to the running program's main window.
//
// Construct it in the main window's constructor with the window itself; it needs no handlers and
// nothing else from the program. The application window of the window-system layer is a
// stand-in: its rectangle, placement and iconic state live in the layer and are never applied to
// the main window. When the window manager minimizes or restores the main window (caption button,
// window menu, a key, the taskbar, activation), the component hears of it as the minimize or
// restore command; minimizing leaves the main window iconified (keeping its taskbar entry) and
// hides the program's other top-level windows (floating toolbars, an open dialog, which keeps
// running); restoring brings them all back where they were. One per program: a second instance
// does nothing. It may outlive the window or be destroyed before it.
//
// The component and the window-system layer run inside Qt's callbacks (the main window's state
// change, the event-loop turn that dispatches the layer's posted messages, a timer). A failure
// there (an exception of the class library or of the layer) ends that callback and goes to
// onError, never through Qt's frames; the program goes on. onError runs inside that callback, so
// a handler that opens a modal box should open it once the callback is over. Without onError the
// failure is logged.
#pragma once

#include <exception>
#include <functional>
#include <memory>

class QWidget;

using TAnimationErrorHandler = std::function<void(std::exception_ptr error)>;

class TMainWindowAnimation {
public:
    explicit TMainWindowAnimation(QWidget *mainWindow, TAnimationErrorHandler onError = {});
    ~TMainWindowAnimation();
    TMainWindowAnimation(const TMainWindowAnimation &) = delete;
    TMainWindowAnimation &operator=(const TMainWindowAnimation &) = delete;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
