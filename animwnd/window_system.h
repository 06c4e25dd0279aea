// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A small window system of the project's own, shaped after the Windows API that the animation
// component was written against: window handles, window procedures that can be read, replaced and
// chained, sent and posted messages, placement, position, show commands and the default window
// procedure, which carries out the minimize and restore system commands.
//
// The layer keeps every window's state itself (rectangle, restored position, iconic, visible,
// enabled, owner, parent), as Windows does for a hidden application window. A window may carry a
// binding (TWindowBinding) that takes its geometry from a real window and carries the layer's
// minimize, restore and show steps out on the screen; windows without one live in memory only.
//
// Behaviour, as the component expects of Windows:
// - minimizing a window (default procedure, ShowWindow, SetWindowPlacement) makes it iconic and
//   hides every visible window it owns; restoring it shows them again;
// - SetWindowPos sends WM_WINDOWPOSCHANGING (with a WINDOWPOS) before it moves or sizes;
// - DestroyWindow destroys the owned windows, then sends WM_DESTROY to the window and after it
//   to its children, so that a child still sees its parent; only then are the records removed;
// - posted messages wait in one queue until DispatchPostedMessages() runs (the message loop);
// - a window procedure is a value (WNDPROC) that GetWindowLong/SetWindowLong(GWL_WNDPROC) read
//   and write; MakeObjectInstance binds a method of an instance as one, FreeObjectInstance
//   releases it, and calling a released procedure throws std::logic_error instead of crashing.
//
// Everything runs on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace winapi {

using UINT = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;

struct HWND__;
using HWND = HWND__ *; // an identifier, never dereferenced
struct WNDPROC__;
using WNDPROC = WNDPROC__ *; // an identifier of a registered procedure, never dereferenced

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT &, const POINT &) = default;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT &, const RECT &) = default;
};

// The placement record: its length must be set to sizeof(WINDOWPLACEMENT) (44) before it is
// read or written, or the call fails.
struct WINDOWPLACEMENT {
    UINT length = 0;
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44, "the placement record has 44 bytes");

// What WM_WINDOWPOSCHANGING carries in its second parameter (a pointer to this).
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// A message as a bound method sees it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

inline constexpr UINT WM_CREATE = 1;
inline constexpr UINT WM_DESTROY = 2;
inline constexpr UINT WM_WINDOWPOSCHANGING = 70;
inline constexpr UINT WM_SYSCOMMAND = 274;

// System commands; the four low bits of a command are the system's own and are cleared before a
// command is compared.
inline constexpr WPARAM SC_MINIMIZE = 61472;
inline constexpr WPARAM SC_RESTORE = 61728;
inline constexpr WPARAM SC_COMMAND_MASK = 65520;

inline constexpr UINT SWP_NOSIZE = 1;
inline constexpr UINT SWP_NOMOVE = 2;
inline constexpr UINT SWP_NOZORDER = 4;
inline constexpr UINT SWP_NOACTIVATE = 16;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

inline constexpr int GWL_WNDPROC = -4;

// Where a window of the layer meets the screen. Every hook has a default that does nothing.
class TWindowBinding {
public:
    virtual ~TWindowBinding() = default;
    // The window's outer rectangle and its restored rectangle, in screen coordinates, when they
    // live outside the layer. Return false to use the layer's own record.
    virtual bool ReadWindowRect(RECT &) const { return false; }
    virtual bool ReadNormalRect(RECT &) const { return false; }
    // The layer has made the window iconic / restored it from iconic.
    virtual void Minimized() { }
    virtual void Restored() { }
    // The window's owner was minimized (the window is now hidden) / restored (shown again).
    virtual void OwnerMinimized() { }
    virtual void OwnerRestored() { }
    // A show command has made the window visible or hidden.
    virtual void VisibilityChanged(bool) { }
};

struct TCreateParams {
    HWND Owner = nullptr;
    HWND Parent = nullptr; // a child's rectangle is relative to its parent's top-left corner
    RECT Rect;
    bool Visible = true;
    WNDPROC Proc = nullptr; // the default procedure when empty
    TWindowBinding *Binding = nullptr; // not owned; must outlive the window
    // Called with the new handle before WM_CREATE is sent, and once the record is removed.
    std::function<void(HWND)> Created;
    std::function<void(HWND)> Destroyed;
};

HWND CreateWindow(const TCreateParams &params);
bool DestroyWindow(HWND wnd);
bool IsWindow(HWND wnd);
HWND GetParent(HWND wnd);
HWND GetOwner(HWND wnd);

using TWndMethod = std::function<void(TMessage &)>;
WNDPROC MakeObjectInstance(TWndMethod method);
void FreeObjectInstance(WNDPROC proc);
WNDPROC DefWindowProcInstance(); // the default procedure as a procedure value

LONG_PTR GetWindowLong(HWND wnd, int index);
LONG_PTR SetWindowLong(HWND wnd, int index, LONG_PTR value); // returns the previous value
LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

bool IsIconic(HWND wnd);
bool IsWindowVisible(HWND wnd);
bool IsWindowEnabled(HWND wnd);
bool EnableWindow(HWND wnd, bool enable); // returns whether the window was disabled before
bool GetWindowRect(HWND wnd, RECT *rect);
bool GetWindowPlacement(HWND wnd, WINDOWPLACEMENT *placement);
bool SetWindowPlacement(HWND wnd, const WINDOWPLACEMENT *placement);
bool SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool SetForegroundWindow(HWND wnd);
HWND GetForegroundWindow();
bool ShowWindow(HWND wnd, int cmdShow); // returns whether the window was visible before

// The system's window animation setting (on by default), as the class library switches it off
// around its own minimize and restore steps.
bool AnimationEnabled();
void SetAnimationEnabled(bool on);

// The screen, for windows created "at the centre of the screen".
RECT ScreenRect();
void SetScreenRect(const RECT &rect);

// --- The message loop's side --------------------------------------------------------------
struct TPostedMessage {
    HWND Wnd = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};
std::vector<TPostedMessage> PostedMessages(); // what waits, oldest first
// Dispatches every posted message, including those posted meanwhile; returns how many ran.
// Messages for windows destroyed meanwhile are dropped.
std::size_t DispatchPostedMessages();
// Called after every post, so that a message loop can schedule DispatchPostedMessages().
void SetPostNotifier(std::function<void()> notifier);

// --- What the system has done, for whoever watches -------------------------------------------
// One entry per change between iconic and restored. On screen this is where the system's
// animation runs: a minimize from Rect to the taskbar button, a restore from the button to Rect.
struct TTransition {
    HWND Wnd = nullptr;
    bool Minimize = false;
    bool Animated = false; // whether the system's animation setting was on
    RECT Rect;
};
const std::vector<TTransition> &Transitions();
void ClearTransitions();

std::size_t WindowCount();
std::size_t ProcedureCount(); // registered procedures, the default one included

} // namespace winapi
