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
#pragma once

#include <memory>

class QWidget;

class TMainWindowAnimation {
public:
    explicit TMainWindowAnimation(QWidget *mainWindow);
    ~TMainWindowAnimation();
    TMainWindowAnimation(const TMainWindowAnimation &) = delete;
    TMainWindowAnimation &operator=(const TMainWindowAnimation &) = delete;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
