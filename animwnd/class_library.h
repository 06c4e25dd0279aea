// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The few pieces of a component class library that the animation component stands on, over the
// window system of window_system.h:
// - TComponent: ownership (owned components are freed with their owner, and the owner hears of
//   it through Notification), the design-mode state, the streaming step SetParentComponent;
// - TWinControl: a windowed control whose window is created on demand (children with their
//   parent), destroyed with it and recreatable; its window procedure is a method of the control,
//   WndProc, which handles the messages it knows and hands the rest to DefaultHandler;
// - TForm: a top-level TWinControl owned by the application window, with Visible; a main form
//   turns its minimize command into the application's minimize;
// - TApplication: the application window (zero size at the centre of the screen), the main form,
//   Minimize/Restore without the system's animation and the events OnMinimize/OnRestore.
// There is one current TApplication at a time, reachable as forms::Application.
#pragma once

#include "animwnd/window_system.h"
#include "errors/error.h"

#include <functional>
#include <vector>

namespace forms {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

// The class library's exception: its message is the one shown in the error box.
class Exception : public ELumiweftError {
public:
    using ELumiweftError::ELumiweftError;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const { return FOwner; }
    const std::vector<TComponent *> &Components() const { return FComponents; }
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool value); // for this component and every component it owns
    bool Destroying() const { return FDestroying; }

    // Called by the form reader with the parent component before the properties are read.
    virtual void SetParentComponent(TComponent *Value);

protected:
    virtual void Notification(TComponent *AComponent, TOperation Operation);
    void DestroyComponents();

private:
    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);

    TComponent *FOwner = nullptr;
    std::vector<TComponent *> FComponents;
    bool FDesigning = false;
    bool FDestroying = false;
};

class TWinControl : public TComponent {
public:
    explicit TWinControl(TComponent *AOwner);
    ~TWinControl() override;

    TWinControl *Parent() const { return FParent; }
    void SetParent(TWinControl *AParent);
    const std::vector<TWinControl *> &Controls() const { return FControls; }

    winapi::HWND Handle(); // creates the window (and its parent's) when there is none
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void DestroyHandle();
    void RecreateWnd();

    winapi::RECT BoundsRect() const { return FBounds; }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // Streaming: a windowed parent becomes the control's parent.
    void SetParentComponent(TComponent *Value) override;

protected:
    virtual void CreateParams(winapi::TCreateParams &Params);
    virtual void WndProc(winapi::TMessage &Message);
    void DefaultHandler(winapi::TMessage &Message);
    // Frees the child controls and the window; the most derived destructor calls it first.
    void DestroyControl();

private:
    void CreateHandle();
    void MainWndProc(winapi::TMessage &Message) { WndProc(Message); }

    winapi::WNDPROC FObjectInstance = nullptr;
    winapi::HWND FHandle = nullptr;
    TWinControl *FParent = nullptr;
    std::vector<TWinControl *> FControls;
    winapi::RECT FBounds;
};

class TForm : public TWinControl {
public:
    explicit TForm(TComponent *AOwner);
    ~TForm() override;

    virtual bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);

protected:
    void CreateParams(winapi::TCreateParams &Params) override;
    void WndProc(winapi::TMessage &Message) override;

private:
    bool FVisible = true;
};

class TApplication : public TComponent {
public:
    // binding: how the application window meets the screen (none: in memory only).
    explicit TApplication(winapi::TWindowBinding *binding = nullptr);
    ~TApplication() override;

    winapi::HWND Handle() const { return FHandle; }
    TForm *MainForm() const { return FMainForm; }
    // The first form, once it has been fully created, becomes the main form.
    void SetMainForm(TForm *form) { FMainForm = form; }
    void FormDestroyed(TForm *form);

    void Minimize();
    void Restore();

    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;

private:
    void WndProc(winapi::TMessage &Message);

    winapi::WNDPROC FObjectInstance = nullptr;
    winapi::HWND FHandle = nullptr;
    TForm *FMainForm = nullptr;
};

extern TApplication *Application;

} // namespace forms
