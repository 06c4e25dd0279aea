// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animwnd/class_library.h"

#include <algorithm>

using namespace winapi;

namespace forms {

TApplication *Application = nullptr;

// --- TComponent -----------------------------------------------------------------------------

TComponent::TComponent(TComponent *AOwner)
{
    // The design state is copied at construction; later changes arrive through SetDesigning.
    // During the insert notification the new object is still only a TComponent, so the owner can't
    // yet see its derived type.
    if (AOwner) {
        FDesigning = AOwner->Designing();
        AOwner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    FDestroying = true;
    // The derived parts are already gone here, so removal notices from these components reach only
    // the empty TComponent::Notification. A class that must hear of them has to free its
    // components in its own destructor.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
        delete FComponents.back(); // its destructor removes it from the list
}

void TComponent::SetDesigning(bool value)
{
    FDesigning = value;
    for (TComponent *component : FComponents)
        component->SetDesigning(value);
}

void TComponent::SetParentComponent(TComponent *) { }

void TComponent::Notification(TComponent *, TOperation) { }

void TComponent::InsertComponent(TComponent *AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    // The links are cut before the notification. When this is reached from ~TComponent, the
    // component's derived parts no longer exist, so a Notification override should do no more than
    // compare the pointer.
    std::erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
    Notification(AComponent, TOperation::opRemove);
}

// --- TWinControl ----------------------------------------------------------------------------

TWinControl::TWinControl(TComponent *AOwner)
    : TComponent(AOwner)
{
    // The instance ties a plain window procedure to this object, and MainWndProc passes on to the
    // virtual WndProc, so overrides see the messages. It has to outlive the window and is
    // therefore freed last in the destructor.
    FObjectInstance = MakeObjectInstance([this](TMessage &Message) { MainWndProc(Message); });
}

TWinControl::~TWinControl()
{
    DestroyControl();
    SetParent(nullptr);
    FreeObjectInstance(FObjectInstance);
}

void TWinControl::DestroyControl()
{
    // The window goes first, taking the children's windows with it while the child objects are
    // still whole and can handle their own WM_DESTROY.
    DestroyHandle();
    while (!FControls.empty())
        delete FControls.back(); // its destructor takes it out of the list
}

void TWinControl::SetParent(TWinControl *AParent)
{
    if (FParent == AParent)
        return;
    // The parent is fixed when a window is created, so a change of parent drops the old window. A
    // new one is made now only if the new parent has a window; otherwise it comes with the
    // parent's.
    DestroyHandle();
    if (FParent)
        std::erase(FParent->FControls, this);
    FParent = AParent;
    if (FParent) {
        FParent->FControls.push_back(this);
        if (FParent->HandleAllocated())
            HandleNeeded();
    }
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    if (FParent && !FParent->HandleAllocated())
        FParent->HandleNeeded(); // creates this control's window with its own
    // Tested again because creating the parent's window also creates those of its children, this
    // one included; without the test a second window would be made.
    if (!FHandle)
        CreateHandle();
}

void TWinControl::CreateHandle()
{
    TCreateParams params;
    CreateParams(params);
    CreateWindow(params);
    // The handle arrives through the Created callback, so a failed creation shows as a null
    // FHandle.
    if (!FHandle)
        return;
    // A copy is walked because messages sent during creation may change FControls. A child may
    // also have obtained its window meanwhile, hence the check in the loop.
    const std::vector<TWinControl *> controls = FControls;
    for (TWinControl *control : controls)
        if (!control->HandleAllocated())
            control->CreateHandle();
}

void TWinControl::DestroyHandle()
{
    if (FHandle)
        DestroyWindow(FHandle); // the children's windows go with it
}

void TWinControl::RecreateWnd()
{
    if (!FHandle)
        return;
    // The Destroyed callback clears FHandle, which is why HandleNeeded then builds a new window,
    // children included. That is how a hook window gets to subclass the recreated form.
    DestroyHandle();
    HandleNeeded();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Stored as edges: SetBounds(10, 20, 100, 50) gives 10,20,110,70.
    FBounds = { ALeft, ATop, ALeft + AWidth, ATop + AHeight };
    if (FHandle)
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetParentComponent(TComponent *Value)
{
    if (auto *parent = dynamic_cast<TWinControl *>(Value))
        SetParent(parent);
}

void TWinControl::CreateParams(TCreateParams &Params)
{
    // FHandle is read directly, as Handle() could start creating windows from inside a creation.
    Params.Parent = FParent ? FParent->FHandle : nullptr;
    Params.Rect = FBounds;
    Params.Proc = FObjectInstance;
    Params.Created = [this](HWND wnd) { FHandle = wnd; };
    Params.Destroyed = [this](HWND) { FHandle = nullptr; };
}

void TWinControl::WndProc(TMessage &Message)
{
    DefaultHandler(Message);
}

void TWinControl::DefaultHandler(TMessage &Message)
{
    Message.Result
        = CallWindowProc(DefWindowProcInstance(), FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// --- TForm ----------------------------------------------------------------------------------

TForm::TForm(TComponent *AOwner)
    : TWinControl(AOwner)
{ }

TForm::~TForm()
{
    // The application forgets the form before its window goes, so MainForm() does not return a
    // form that is half destroyed.
    if (Application)
        Application->FormDestroyed(this);
    DestroyControl();
}

void TForm::SetVisible(bool value)
{
    FVisible = value;
    if (HandleAllocated())
        ShowWindow(Handle(), value ? SW_SHOW : SW_HIDE);
}

void TForm::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    Params.Parent = nullptr;
    // Owned by the application window instead of being a child of anything, so the system hides
    // the form when that window is minimized.
    Params.Owner = Application ? Application->Handle() : nullptr;
    Params.Visible = Visible();
}

void TForm::WndProc(TMessage &Message)
{
    if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & SC_COMMAND_MASK) == SC_MINIMIZE && Application
        && Application->MainForm() == this) {
        Application->Minimize();
        return;
    }
    TWinControl::WndProc(Message);
}

// --- TApplication ---------------------------------------------------------------------------

namespace {
// The library's own minimize and restore steps switch the system's animation off while they run.
void ShowWinNoAnimate(HWND wnd, int cmdShow)
{
    // The earlier setting is put back afterwards, so animation that was off stays off.
    const bool animation = AnimationEnabled();
    SetAnimationEnabled(false);
    ShowWindow(wnd, cmdShow);
    SetAnimationEnabled(animation);
}
} // namespace

TApplication::TApplication(TWindowBinding *binding)
    : TComponent(nullptr)
{
    // Set before the window is created, so code reached during creation can already find the
    // application.
    Application = this;
    FObjectInstance = MakeObjectInstance([this](TMessage &Message) { WndProc(Message); });
    const RECT screen = ScreenRect();
    // A screen of 0,0,1920,1080 gives 960,540; adding left and top keeps this right when the
    // screen does not start at zero.
    const LONG x = screen.left + (screen.right - screen.left) / 2;
    const LONG y = screen.top + (screen.bottom - screen.top) / 2;
    TCreateParams params;
    params.Rect = { x, y, x, y };
    params.Proc = FObjectInstance;
    params.Binding = binding;
    params.Created = [this](HWND wnd) { FHandle = wnd; };
    params.Destroyed = [this](HWND) { FHandle = nullptr; };
    CreateWindow(params);
}

TApplication::~TApplication()
{
    // Forms must go while this object is whole: ~TForm calls FormDestroyed, and their windows are
    // owned by the application window. The base destructor would be too late.
    DestroyComponents();
    if (FHandle)
        DestroyWindow(FHandle);
    FreeObjectInstance(FObjectInstance);
    if (Application == this)
        Application = nullptr;
}

void TApplication::FormDestroyed(TForm *form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::Minimize()
{
    // This test also keeps the event from firing twice when TAnimateWindow has already minimized
    // the window and passes the command on.
    if (IsIconic(FHandle))
        return;
    ShowWinNoAnimate(FHandle, SW_MINIMIZE);
    if (OnMinimize)
        OnMinimize(this);
}

void TApplication::Restore()
{
    if (!IsIconic(FHandle))
        return;
    ShowWinNoAnimate(FHandle, SW_RESTORE);
    if (OnRestore)
        OnRestore(this);
}

void TApplication::WndProc(TMessage &Message)
{
    if (Message.Msg == WM_SYSCOMMAND) {
        switch (Message.WParam & SC_COMMAND_MASK) {
        case SC_MINIMIZE:
            Minimize();
            return;
        case SC_RESTORE:
            Restore();
            return;
        default:
            break;
        }
    }
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

} // namespace forms
