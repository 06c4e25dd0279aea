// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animwnd/AnimWnd.h"

#include <algorithm>
#include <vector>

using namespace winapi;
using forms::Application;
using forms::TComponent;
using forms::TForm;

namespace AnimWnd {
namespace {

// The owner of every live TAnimateWindow, at design time too.
std::vector<const TComponent *> Owners;

// The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so the command is
// compared only after masking.
bool IsCommand(const TMessage &Message, WPARAM command)
{
    return Message.Msg == WM_SYSCOMMAND && (Message.WParam & SC_COMMAND_MASK) == command;
}

// Runs before the inherited constructor, so that a refused component installs nothing.
TComponent *AcceptedOwner(TComponent *AOwner)
{
    // A null owner is refused here too, because dynamic_cast of null gives null. The constructor's
    // static_cast to TForm relies on this check having passed.
    if (std::ranges::find(Owners, AOwner) != Owners.end() || !dynamic_cast<TForm *>(AOwner))
        throw forms::Exception("Owner must be TFORM");
    return AOwner;
}

} // namespace

// --- TAnimateHookWnd ------------------------------------------------------------------------

TAnimateHookWnd::TAnimateHookWnd(TAnimateWindow *AOwner)
    : forms::TWinControl(AOwner)
    , FAnimateWindow(AOwner)
{
    // There is no window yet, so this only records the rectangle that CreateParams will use later.
    SetBounds(0, 0, 0, 0);
}

TAnimateHookWnd::~TAnimateHookWnd()
{
    // Once this body ends, virtual calls resolve to TWinControl::WndProc, and a WM_DESTROY
    // arriving then would bypass UnhookForm.
    DestroyControl(); // while WMDestroy can still run
}

void TAnimateHookWnd::WndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_CREATE:
        WMCreate(Message);
        break;
    case WM_DESTROY:
        WMDestroy(Message);
        break;
    default:
        forms::TWinControl::WndProc(Message);
        break;
    }
}

void TAnimateHookWnd::WMCreate(TMessage &Message)
{
    // The form's window already exists at this point: TWinControl::CreateHandle makes the parent's
    // window before its children's, so HookForm finds a handle to subclass.
    forms::TWinControl::WndProc(Message);
    FAnimateWindow->HookForm();
}

void TAnimateHookWnd::WMDestroy(TMessage &Message)
{
    FAnimateWindow->UnhookForm();
    forms::TWinControl::WndProc(Message);
}

// --- TAnimateWindow -------------------------------------------------------------------------

TAnimateWindow::TAnimateWindow(TComponent *AOwner)
    : TComponent(AcceptedOwner(AOwner))
    , FOwnerForm(static_cast<TForm *>(AOwner))
{
    if (!Designing()) {
        FHookWnd = new TAnimateHookWnd(this);
        // Only a component built before a main form is set replaces the application's procedure. A
        // later one leaves it alone, and its form posts minimize commands to the application
        // window instead.
        if (Application && !Application->MainForm()) {
            const HWND app = Application->Handle();
            FAppProc = MakeObjectInstance([this](TMessage &Message) { AppWndProc(Message); });
            FPrevAppProc = reinterpret_cast<WNDPROC>(GetWindowLong(app, GWL_WNDPROC));
            SetWindowLong(app, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FAppProc));
        }
    }
    // This comes last because a constructor that throws never runs its destructor, and an entry
    // added earlier would stay and block the form for good.
    Owners.push_back(AOwner);
}

TAnimateWindow::~TAnimateWindow()
{
    // FAppProc doubles as the mark that this instance did the replacing. The old procedure goes
    // back before the instance is freed, so the window is not left pointing at freed code; the
    // window itself may already be gone, hence the IsWindow test.
    if (!Designing() && FAppProc) {
        if (Application && IsWindow(Application->Handle()))
            SetWindowLong(Application->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevAppProc));
        FreeObjectInstance(FAppProc);
        FAppProc = nullptr;
        FPrevAppProc = nullptr;
    }
    // Taking the form off the list lets it accept a new component later.
    if (const auto it = std::ranges::find(Owners, FOwnerForm); it != Owners.end())
        Owners.erase(it);
    // The hook window goes now, while its WM_DESTROY can still unhook the form through this
    // instance (unless the form has already freed it with its child controls).
    delete FHookWnd;
}

void TAnimateWindow::SetParentComponent(TComponent *Value)
{
    // Giving the hook window a parent is what starts the hooking: if the form already has a
    // window, SetParent creates the child at once and its WM_CREATE calls HookForm. Otherwise that
    // happens when the form's window is created.
    TComponent::SetParentComponent(Value);
    if (Designing() || !FHookWnd)
        return;
    if (auto *parent = dynamic_cast<forms::TWinControl *>(Value))
        FHookWnd->SetParent(parent);
}

void TAnimateWindow::Notification(TComponent *AComponent, forms::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The hook window is owned by this component but is also a child control of the form, so
    // either may free it. Clearing the pointer here makes the destructor's delete harmless when
    // the form got there first.
    if (Operation == forms::TOperation::opRemove && AComponent == FHookWnd)
        FHookWnd = nullptr;
}

void TAnimateWindow::HookForm()
{
    // A non-null FFormProc means hooked. Hooking twice would save our own procedure as the
    // previous one, and each message would then call itself without end.
    if (FFormProc)
        return;
    const HWND form = FOwnerForm->Handle();
    FFormProc = MakeObjectInstance([this](TMessage &Message) { FormWndProc(Message); });
    FPrevFormProc = reinterpret_cast<WNDPROC>(GetWindowLong(form, GWL_WNDPROC));
    SetWindowLong(form, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FFormProc));
}

void TAnimateWindow::UnhookForm()
{
    if (!FFormProc)
        return;
    // HandleAllocated is asked first because Handle() creates a window when there is none, which
    // would bring the form back in the middle of its teardown.
    if (FOwnerForm->HandleAllocated())
        SetWindowLong(FOwnerForm->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevFormProc));
    FreeObjectInstance(FFormProc);
    FFormProc = nullptr;
    FPrevFormProc = nullptr;
}

void TAnimateWindow::AppWndProc(TMessage &Message)
{
    const HWND app = Application->Handle();
    // Read before the event handlers run, since the fields may change under them; the final call
    // then uses only locals.
    const WNDPROC previous = FPrevAppProc;
    if (IsCommand(Message, SC_MINIMIZE))
        DoMinimize();
    else if (IsCommand(Message, SC_RESTORE))
        DoRestore();
    Message.Result = CallWindowProc(previous, app, Message.Msg, Message.WParam, Message.LParam);
}

void TAnimateWindow::FormWndProc(TMessage &Message)
{
    const HWND form = FOwnerForm->Handle();
    const WNDPROC previous = FPrevFormProc;
    if (IsCommand(Message, SC_MINIMIZE)) {
        // DoMinimize starts from its own form's rectangle, so only the main form runs it directly.
        // Another form posts the command, which is handled after the current message has finished.
        if (Application->MainForm() == FOwnerForm)
            DoMinimize();
        else
            PostMessage(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (Message.Msg == WM_WINDOWPOSCHANGING) {
        const auto *pos = reinterpret_cast<const WINDOWPOS *>(Message.LParam);
        // The flags are compared for equality, not tested as bits: a pure change of stacking order
        // matches, while the same call with SWP_NOACTIVATE added does not. Bringing the form
        // forward while the application is iconic thus asks for a restore.
        if (pos && pos->flags == (SWP_NOSIZE | SWP_NOMOVE) && IsIconic(Application->Handle()))
            PostMessage(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    Message.Result = CallWindowProc(previous, form, Message.Msg, Message.WParam, Message.LParam);
}

void TAnimateWindow::DoMinimize()
{
    const HWND app = Application->Handle();
    // Already minimized (a second command queued behind the first): nothing to animate, and the
    // event has fired for this minimize.
    if (IsIconic(app))
        return;
    if (!IsWindowEnabled(app))
        EnableWindow(app, true); // a modal dialog is open
    RECT rect;
    GetWindowRect(FOwnerForm->Handle(), &rect);
    SetForegroundWindow(app);
    // A form at left 100, top 50, right 900 puts the application window at 100,50 with width 800
    // and height 0. This must precede the minimize, which animates from the current rectangle.
    SetWindowPos(app, nullptr, rect.left, rect.top, rect.right - rect.left, 0, SWP_NOZORDER);
    // Calling the default procedure directly avoids the replaced one; sending the command to the
    // window would lead back into AppWndProc.
    DefWindowProc(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(app, SW_MINIMIZE);
    if (FOnMinimize)
        FOnMinimize(Application);
}

void TAnimateWindow::DoRestore()
{
    const HWND app = Application->Handle();
    TForm *mainForm = Application->MainForm();
    // Not minimized (a restore queued behind another), or no main form left: nothing to do.
    if (!mainForm || !IsIconic(app))
        return;
    WINDOWPLACEMENT formPlacement;
    // GetWindowPlacement requires length to be filled in beforehand.
    formPlacement.length = sizeof(WINDOWPLACEMENT);
    formPlacement.flags = 0;
    WINDOWPLACEMENT appPlacement;
    appPlacement.length = sizeof(WINDOWPLACEMENT);
    appPlacement.flags = 0;
    if (GetWindowPlacement(mainForm->Handle(), &formPlacement) && GetWindowPlacement(app, &appPlacement)) {
        appPlacement.rcNormalPosition = formPlacement.rcNormalPosition;
        // With a form at 100,50,900,650 the restored position becomes 100,50,900,50. If either
        // placement can't be read, the restore goes ahead with the one the window already has.
        appPlacement.rcNormalPosition.bottom = appPlacement.rcNormalPosition.top;
        SetWindowPlacement(app, &appPlacement);
    }
    SetForegroundWindow(app);
    DefWindowProc(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    ShowWindow(app, SW_RESTORE);
    SetWindowPos(app, nullptr, 0, 0, 0, 0, SWP_NOZORDER);
    if (!mainForm->Visible()) {
        ShowWindow(mainForm->Handle(), SW_RESTORE);
        mainForm->SetVisible(true);
    }
    if (FOnRestore)
        FOnRestore(Application);
}

} // namespace AnimWnd
