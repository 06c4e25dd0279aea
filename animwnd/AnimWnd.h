// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Unit AnimWnd: TAnimateWindow, a non-visual component that makes minimizing and restoring the
// application animate between the main form's top edge and the taskbar button.
//
// The class library minimizes and restores its hidden application window with the system's
// animation switched off. The component takes the minimize and restore commands that reach the
// application window and its owner form and carries them out itself through the default window
// procedure: before minimizing it gives the application window the form's top edge as its
// rectangle, before restoring it gives it the same line as its restored position, and after
// restoring it shrinks the application window back to nothing. The library's own steps then find
// the work done and do nothing; OnMinimize and OnRestore fire in place of the application's events,
// once per minimize and once per restore, with the application object as Sender.
//
// A form takes at most one component; a second one, or an owner that is not a form, is refused
// with the exception "Owner must be TFORM" before anything is installed.
#pragma once

#include "animwnd/class_library.h"

namespace AnimWnd {

class TAnimateWindow;

// A child window of the owner form, zero size at its top-left corner, never seen: its creation
// and destruction tell the component when the form's window is created, destroyed or recreated.
class TAnimateHookWnd : public forms::TWinControl {
public:
    explicit TAnimateHookWnd(TAnimateWindow *AOwner);
    ~TAnimateHookWnd() override;

protected:
    void WndProc(winapi::TMessage &Message) override;

private:
    void WMCreate(winapi::TMessage &Message);
    void WMDestroy(winapi::TMessage &Message);

    TAnimateWindow *FAnimateWindow;
};

class TAnimateWindow : public forms::TComponent {
public:
    explicit TAnimateWindow(forms::TComponent *AOwner);
    ~TAnimateWindow() override;

    void SetParentComponent(forms::TComponent *Value) override;

    const forms::TNotifyEvent &OnMinimize() const { return FOnMinimize; }
    void SetOnMinimize(forms::TNotifyEvent handler) { FOnMinimize = std::move(handler); }
    const forms::TNotifyEvent &OnRestore() const { return FOnRestore; }
    void SetOnRestore(forms::TNotifyEvent handler) { FOnRestore = std::move(handler); }

protected:
    void Notification(forms::TComponent *AComponent, forms::TOperation Operation) override;

private:
    friend class TAnimateHookWnd;

    void HookForm();
    void UnhookForm();
    void AppWndProc(winapi::TMessage &Message);
    void FormWndProc(winapi::TMessage &Message);
    void DoMinimize();
    void DoRestore();

    forms::TForm *FOwnerForm = nullptr;
    winapi::WNDPROC FFormProc = nullptr;
    winapi::WNDPROC FPrevFormProc = nullptr;
    winapi::WNDPROC FAppProc = nullptr;
    winapi::WNDPROC FPrevAppProc = nullptr; // empty unless this instance replaced it
    forms::TNotifyEvent FOnMinimize;
    forms::TNotifyEvent FOnRestore;
    TAnimateHookWnd *FHookWnd = nullptr;
};

} // namespace AnimWnd
