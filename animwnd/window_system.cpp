// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animwnd/window_system.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <variant>

namespace winapi {
namespace {

// Where a minimized window's rectangle is reported, as Windows reports it.
constexpr RECT IconicRect { -32000, -32000, -31840, -31972 };

// Pointers to a record stay valid while other windows are added or removed, because the map that
// holds it is node-based. They dangle once this window itself is removed, so code that has run a
// callback looks the handle up again.
struct TWindow {
    WNDPROC Proc = nullptr;
    HWND Owner = nullptr;
    HWND Parent = nullptr;
    std::vector<HWND> Children;
    RECT Rect; // the restored rectangle; relative to the parent for a child
    bool Iconic = false;
    // Minimize sets this to true, so iconic state has to be tested first wherever the two are told
    // apart.
    bool Visible = true;
    bool Enabled = true;
    // Marks a window that was hidden by its owner's minimizing, so that restoring the owner shows
    // just those and leaves alone the ones hidden before.
    bool HiddenByOwner = false;
    bool Destroying = false;
    TWindowBinding *Binding = nullptr;
    std::function<void(HWND)> Destroyed;
};

using TProcedure = std::variant<LRESULT (*)(HWND, UINT, WPARAM, LPARAM), TWndMethod>;

// Identifiers come from counters that only go up, so a stale handle does not come to name a newer
// window or procedure. Neither counter starts at zero, which makes a null handle simply fail its
// lookup.
struct TSystem {
    std::map<std::uintptr_t, TWindow> Windows;
    std::map<std::uintptr_t, TProcedure> Procedures;
    std::uintptr_t NextWindow = 0x10;
    std::uintptr_t NextProcedure = 0x1000;
    std::deque<TPostedMessage> Queue;
    std::function<void()> PostNotifier;
    std::vector<TTransition> Transitions;
    HWND Foreground = nullptr;
    bool Animation = true;
    RECT Screen { 0, 0, 1280, 1024 };
    WNDPROC DefProc = nullptr;

    // Registers the default procedure under the first identifier, 0x1000, so the first
    // MakeObjectInstance call gets 0x1001.
    TSystem()
    {
        DefProc = reinterpret_cast<WNDPROC>(NextProcedure++);
        Procedures.emplace(reinterpret_cast<std::uintptr_t>(DefProc), TProcedure(&DefWindowProc));
    }
};

TSystem &System()
{
    static TSystem system;
    return system;
}

TWindow *Find(HWND wnd)
{
    auto &windows = System().Windows;
    const auto it = windows.find(reinterpret_cast<std::uintptr_t>(wnd));
    return it == windows.end() ? nullptr : &it->second;
}

// Returns handles rather than pointers, so that a caller can loop over them while callbacks
// destroy windows. Only direct ownership counts: a window owned by an owned window is not in the
// list.
std::vector<HWND> OwnedBy(HWND owner)
{
    std::vector<HWND> owned;
    for (auto &[id, window] : System().Windows)
        if (window.Owner == owner)
            owned.push_back(reinterpret_cast<HWND>(id));
    return owned;
}

// The binding's rectangle wins and is taken as screen coordinates. Otherwise the parents' origins
// are added up by recursion: a child at (10, 10) in an unbound top-level parent at (100, 50)
// starts at (110, 60).
RECT ScreenRectOf(HWND wnd, const TWindow &window)
{
    RECT rect;
    if (window.Binding && window.Binding->ReadWindowRect(rect))
        return rect;
    rect = window.Rect;
    if (const TWindow *parent = Find(window.Parent)) {
        const RECT origin = ScreenRectOf(window.Parent, *parent);
        rect = { rect.left + origin.left, rect.top + origin.top, rect.right + origin.left,
            rect.bottom + origin.top };
    }
    (void)wnd;
    return rect;
}

// Unlike ScreenRectOf, the fallback is the record as it stands, so a child's rectangle stays
// relative to its parent.
RECT NormalRectOf(const TWindow &window)
{
    RECT rect;
    if (window.Binding && window.Binding->ReadNormalRect(rect))
        return rect;
    return window.Rect;
}

// Does nothing on a window that is already iconic, so each real change leaves one transition. The
// restored rectangle is read before the binding is told, while the real window has not yet been
// changed by it.
void Minimize(HWND wnd, bool animated)
{
    TWindow *window = Find(wnd);
    if (!window || window->Iconic)
        return;
    System().Transitions.push_back({ wnd, true, animated, NormalRectOf(*window) });
    window->Iconic = true;
    window->Visible = true;
    for (HWND owned : OwnedBy(wnd)) {
        TWindow *other = Find(owned);
        if (!other || !other->Visible)
            continue;
        other->Visible = false;
        // Both flags are set before the binding hears of it, so a callback that queries the layer
        // sees the finished state. The next round starts with a new lookup, since the callback may
        // have destroyed windows.
        other->HiddenByOwner = true;
        if (other->Binding)
            other->Binding->OwnerMinimized();
    }
    if (TWindow *again = Find(wnd); again && again->Binding)
        again->Binding->Minimized();
}

void Restore(HWND wnd, bool animated)
{
    TWindow *window = Find(wnd);
    if (!window || !window->Iconic)
        return;
    System().Transitions.push_back({ wnd, false, animated, NormalRectOf(*window) });
    window->Iconic = false;
    window->Visible = true;
    for (HWND owned : OwnedBy(wnd)) {
        TWindow *other = Find(owned);
        // A window shown or hidden explicitly while its owner was iconic has lost this flag in
        // SetVisible and keeps the state it was given.
        if (!other || !other->HiddenByOwner)
            continue;
        other->Visible = true;
        other->HiddenByOwner = false;
        if (other->Binding)
            other->Binding->OwnerRestored();
    }
    if (TWindow *again = Find(wnd); again && again->Binding)
        again->Binding->Restored();
}

void SetVisible(HWND wnd, bool visible)
{
    TWindow *window = Find(wnd);
    if (!window)
        return;
    // Cleared even when the visibility does not change. Hiding a window that its owner's
    // minimizing has already hidden thus makes the hiding stick: Restore no longer finds the flag
    // and leaves it hidden.
    window->HiddenByOwner = false;
    if (window->Visible == visible)
        return;
    window->Visible = visible;
    if (window->Binding)
        window->Binding->VisibilityChanged(visible);
}

// Sends WM_DESTROY down the tree, parent before children, while all records still exist. The
// handler may destroy children itself, so the window is looked up again and its child list is read
// only after the message.
void SendDestroy(HWND wnd)
{
    TWindow *window = Find(wnd);
    if (!window)
        return;
    SendMessage(wnd, WM_DESTROY, 0, 0);
    window = Find(wnd);
    if (!window)
        return;
    const std::vector<HWND> children = window->Children;
    for (HWND child : children)
        SendDestroy(child);
}

void RemoveRecords(HWND wnd)
{
    TWindow *window = Find(wnd);
    if (!window)
        return;
    // A copy is needed because each child erases itself from this window's Children while the loop
    // runs.
    const std::vector<HWND> children = window->Children;
    for (HWND child : children)
        RemoveRecords(child);
    window = Find(wnd);
    if (!window)
        return;
    if (TWindow *parent = Find(window->Parent))
        std::erase(parent->Children, wnd);
    // Moved out because erasing the record would destroy the callback. It runs last, when IsWindow
    // is already false for the handle and no posted message for it is left.
    auto destroyed = std::move(window->Destroyed);
    auto &system = System();
    system.Windows.erase(reinterpret_cast<std::uintptr_t>(wnd));
    if (system.Foreground == wnd)
        system.Foreground = nullptr;
    std::erase_if(system.Queue, [wnd](const TPostedMessage &m) { return m.Wnd == wnd; });
    if (destroyed)
        destroyed(wnd);
}

} // namespace

// Returns null when a parent or owner is given but does not exist. Otherwise the handle is
// returned even if a WM_CREATE handler has destroyed the window in the meantime.
HWND CreateWindow(const TCreateParams &params)
{
    auto &system = System();
    if (params.Parent && !Find(params.Parent))
        return nullptr;
    if (params.Owner && !Find(params.Owner))
        return nullptr;
    const auto id = system.NextWindow++;
    const auto wnd = reinterpret_cast<HWND>(id);
    TWindow window;
    window.Proc = params.Proc ? params.Proc : system.DefProc;
    window.Owner = params.Owner;
    window.Parent = params.Parent;
    window.Rect = params.Rect;
    window.Visible = params.Visible;
    window.Binding = params.Binding;
    window.Destroyed = params.Destroyed;
    system.Windows.emplace(id, std::move(window));
    if (TWindow *parent = Find(params.Parent))
        parent->Children.push_back(wnd);
    // The record is already in the map and in the parent's child list, so this callback can use
    // the handle, for instance to replace the window procedure before WM_CREATE reaches it.
    if (params.Created)
        params.Created(wnd);
    SendMessage(wnd, WM_CREATE, 0, 0);
    return wnd;
}

// The Destroying flag is set first, so a handler that calls this again for the same window gets
// false instead of starting over. Owned windows go completely, records included, before this
// window gets WM_DESTROY.
bool DestroyWindow(HWND wnd)
{
    TWindow *window = Find(wnd);
    if (!window || window->Destroying)
        return false;
    window->Destroying = true;
    for (HWND owned : OwnedBy(wnd))
        DestroyWindow(owned);
    SendDestroy(wnd);
    RemoveRecords(wnd);
    return true;
}

bool IsWindow(HWND wnd)
{
    return Find(wnd) != nullptr;
}

HWND GetParent(HWND wnd)
{
    const TWindow *window = Find(wnd);
    return window ? window->Parent : nullptr;
}

HWND GetOwner(HWND wnd)
{
    const TWindow *window = Find(wnd);
    return window ? window->Owner : nullptr;
}

WNDPROC MakeObjectInstance(TWndMethod method)
{
    auto &system = System();
    const auto id = system.NextProcedure++;
    system.Procedures.emplace(id, TProcedure(std::move(method)));
    return reinterpret_cast<WNDPROC>(id);
}

// The default procedure stays registered whatever is passed. A window that still uses a released
// procedure throws on its next message, so put the previous procedure back with SetWindowLong
// before releasing one.
void FreeObjectInstance(WNDPROC proc)
{
    auto &system = System();
    if (proc == system.DefProc)
        return;
    system.Procedures.erase(reinterpret_cast<std::uintptr_t>(proc));
}

WNDPROC DefWindowProcInstance()
{
    return System().DefProc;
}

LONG_PTR GetWindowLong(HWND wnd, int index)
{
    const TWindow *window = Find(wnd);
    if (!window || index != GWL_WNDPROC)
        return 0;
    return reinterpret_cast<LONG_PTR>(window->Proc);
}

LONG_PTR SetWindowLong(HWND wnd, int index, LONG_PTR value)
{
    TWindow *window = Find(wnd);
    if (!window || index != GWL_WNDPROC)
        return 0;
    const auto proc = reinterpret_cast<WNDPROC>(value);
    // Checked before the record is changed, so a failed call leaves the old procedure in place.
    // Null is refused too, as no procedure has identifier zero.
    if (!System().Procedures.contains(reinterpret_cast<std::uintptr_t>(proc)))
        throw std::logic_error("SetWindowLong: not a registered window procedure");
    const auto previous = reinterpret_cast<LONG_PTR>(window->Proc);
    window->Proc = proc;
    return previous;
}

LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto &procedures = System().Procedures;
    const auto it = procedures.find(reinterpret_cast<std::uintptr_t>(proc));
    if (it == procedures.end())
        throw std::logic_error("CallWindowProc: the window procedure has been released");
    if (const auto *function = std::get_if<0>(&it->second))
        return (*function)(wnd, msg, wParam, lParam);
    // Copy the method: the call may release the procedure that holds it.
    const TWndMethod method = std::get<1>(it->second);
    // Result starts at 0, which is what the sender gets if the method does not set it.
    TMessage message { msg, wParam, lParam, 0 };
    method(message);
    return message.Result;
}

LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_SYSCOMMAND) {
        // The mask drops the four low bits: 61474 & 65520 is 61472, which is SC_MINIMIZE. Other
        // commands fall through and return 0.
        switch (wParam & SC_COMMAND_MASK) {
        case SC_MINIMIZE:
            Minimize(wnd, System().Animation);
            break;
        case SC_RESTORE:
            Restore(wnd, System().Animation);
            break;
        default:
            break;
        }
    }
    return 0;
}

// Runs the procedure at once and returns its result; an unknown window gives 0. An exception from
// the procedure passes through to the caller.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const TWindow *window = Find(wnd);
    if (!window)
        return 0;
    return CallWindowProc(window->Proc, wnd, msg, wParam, lParam);
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto &system = System();
    if (!Find(wnd))
        return false;
    // Queued before the notifier runs, so a notifier that dispatches at once finds the message.
    system.Queue.push_back({ wnd, msg, wParam, lParam });
    if (system.PostNotifier)
        system.PostNotifier();
    return true;
}

std::vector<TPostedMessage> PostedMessages()
{
    const auto &queue = System().Queue;
    return { queue.begin(), queue.end() };
}

std::size_t DispatchPostedMessages()
{
    auto &queue = System().Queue;
    std::size_t count = 0;
    while (!queue.empty()) {
        const TPostedMessage message = queue.front();
        // Taken off the queue before it is sent, so a handler that dispatches again does not run
        // the same message twice. If a handler throws, its message is gone and the later ones stay
        // queued.
        queue.pop_front();
        ++count;
        SendMessage(message.Wnd, message.Msg, message.WParam, message.LParam);
    }
    return count;
}

void SetPostNotifier(std::function<void()> notifier)
{
    System().PostNotifier = std::move(notifier);
}

bool IsIconic(HWND wnd)
{
    const TWindow *window = Find(wnd);
    return window && window->Iconic;
}

// A child counts as visible only if every parent up the chain is visible too. Owners are not
// consulted, since Minimize changes the owned windows' own flag. An unknown handle skips the loop
// and fails at the last lookup.
bool IsWindowVisible(HWND wnd)
{
    for (const TWindow *window = Find(wnd); window; window = Find(window->Parent))
        if (!window->Visible)
            return false;
    return Find(wnd) != nullptr;
}

bool IsWindowEnabled(HWND wnd)
{
    const TWindow *window = Find(wnd);
    return window && window->Enabled;
}

bool EnableWindow(HWND wnd, bool enable)
{
    TWindow *window = Find(wnd);
    if (!window)
        return false;
    const bool wasDisabled = !window->Enabled;
    window->Enabled = enable;
    return wasDisabled;
}

// An iconic window without a binding reports the off-screen rectangle; GetWindowPlacement still
// gives its restored one. A bound window goes through ScreenRectOf in either state.
bool GetWindowRect(HWND wnd, RECT *rect)
{
    const TWindow *window = Find(wnd);
    if (!window || !rect)
        return false;
    *rect = window->Iconic && !window->Binding ? IconicRect : ScreenRectOf(wnd, *window);
    return true;
}

bool GetWindowPlacement(HWND wnd, WINDOWPLACEMENT *placement)
{
    const TWindow *window = Find(wnd);
    if (!window || !placement || placement->length != sizeof(WINDOWPLACEMENT))
        return false;
    placement->flags = 0;
    placement->showCmd = static_cast<UINT>(window->Iconic ? SW_SHOWMINIMIZED
            : window->Visible                             ? SW_SHOWNORMAL
                                                          : SW_HIDE);
    placement->ptMinPosition = { -1, -1 };
    placement->ptMaxPosition = { -1, -1 };
    placement->rcNormalPosition = NormalRectOf(*window);
    return true;
}

bool SetWindowPlacement(HWND wnd, const WINDOWPLACEMENT *placement)
{
    TWindow *window = Find(wnd);
    if (!window || !placement || placement->length != sizeof(WINDOWPLACEMENT))
        return false;
    // Stored before the show command is carried out, so a minimize here records the new rectangle
    // as its transition's, unless a binding supplies its own.
    window->Rect = placement->rcNormalPosition;
    // The placement takes effect without the system's animation.
    switch (static_cast<int>(placement->showCmd)) {
    case SW_HIDE:
        SetVisible(wnd, false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        Minimize(wnd, false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // Restore does nothing on a window that is not iconic, so SetVisible follows to show one
        // that was merely hidden.
        Restore(wnd, false);
        SetVisible(wnd, true);
        break;
    default:
        SetVisible(wnd, true);
        break;
    }
    return true;
}

// Handlers of WM_WINDOWPOSCHANGING get a pointer to pos and may change it; the values and flags
// they leave are the ones applied. Only the layer's record is updated, and insertAfter goes no
// further than the message.
bool SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!Find(wnd))
        return false;
    WINDOWPOS pos { wnd, insertAfter, x, y, cx, cy, flags };
    SendMessage(wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    TWindow *window = Find(wnd);
    if (!window)
        return false;
    RECT &rect = window->Rect;
    // Moving keeps the size, and sizing then works from the new corner. With {10, 10, 110, 60},
    // position (200, 100) and size 80 by 40, the move gives {200, 100, 300, 150} and the sizing
    // {200, 100, 280, 140}.
    if (!(pos.flags & SWP_NOMOVE)) {
        const LONG width = rect.right - rect.left;
        const LONG height = rect.bottom - rect.top;
        rect = { pos.x, pos.y, pos.x + width, pos.y + height };
    }
    if (!(pos.flags & SWP_NOSIZE)) {
        rect.right = rect.left + pos.cx;
        rect.bottom = rect.top + pos.cy;
    }
    return true;
}

// Only records the handle; it neither shows nor restores the window. Removing that window resets
// the record to null.
bool SetForegroundWindow(HWND wnd)
{
    if (!Find(wnd))
        return false;
    System().Foreground = wnd;
    return true;
}

HWND GetForegroundWindow()
{
    return System().Foreground;
}

bool ShowWindow(HWND wnd, int cmdShow)
{
    TWindow *window = Find(wnd);
    if (!window)
        return false;
    // Read before the switch, because the commands below change the flag and the caller is owed
    // the earlier state.
    const bool wasVisible = window->Visible;
    const bool animated = System().Animation;
    switch (cmdShow) {
    case SW_HIDE:
        SetVisible(wnd, false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        Minimize(wnd, animated);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (window->Iconic)
            Restore(wnd, animated);
        else
            SetVisible(wnd, true);
        break;
    default:
        SetVisible(wnd, true);
        break;
    }
    return wasVisible;
}

bool AnimationEnabled()
{
    return System().Animation;
}

void SetAnimationEnabled(bool on)
{
    System().Animation = on;
}

RECT ScreenRect()
{
    return System().Screen;
}

void SetScreenRect(const RECT &rect)
{
    System().Screen = rect;
}

// Returns the live list, not a copy: later minimizes and restores add to it, so do not hold
// iterators or element references across them.
const std::vector<TTransition> &Transitions()
{
    return System().Transitions;
}

void ClearTransitions()
{
    System().Transitions.clear();
}

std::size_t WindowCount()
{
    return System().Windows.size();
}

// Does not fall below 1, since the default procedure cannot be released.
std::size_t ProcedureCount()
{
    return System().Procedures.size();
}

} // namespace winapi
