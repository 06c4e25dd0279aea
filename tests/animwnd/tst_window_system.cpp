// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The in-memory window system as the animation component relies on it: the placement record's
// length, released procedures, the order of destruction, owned windows on minimize and restore,
// and the posted-message queue.
#include "animwnd/window_system.h"

#include <QTest>
#include <stdexcept>

using namespace winapi;

namespace {

// Destroys the window at the end of the scope, also when a failing QCOMPARE or QVERIFY returns
// early from the test.
struct TWindowGuard {
    HWND Wnd;
    ~TWindowGuard() { DestroyWindow(Wnd); }
};

// Makes a window of 100 by 50 at (10,20). An owner ties a separate window to another, a parent
// makes it a child; destroyReachesTheWindowBeforeItsChildren shows the two treated differently.
HWND MakeWindow(HWND owner = nullptr, HWND parent = nullptr, WNDPROC proc = nullptr, bool visible = true)
{
    TCreateParams params;
    params.Owner = owner;
    params.Parent = parent;
    params.Rect = { 10, 20, 110, 70 };
    params.Visible = visible;
    params.Proc = proc;
    return CreateWindow(params);
}

} // namespace

class TestWindowSystem : public QObject {
    Q_OBJECT

private slots:
    void placementNeedsItsLength_data();
    void placementNeedsItsLength();
    void releasedProcedureIsNeverCalled();
    void destroyReachesTheWindowBeforeItsChildren();
    void minimizeHidesOwnedWindowsAndRestoreShowsThem();
    void postedMessagesWaitForTheLoop();
};

// The Win32 record takes 44 bytes: three 32-bit fields (12), two points (16) and a rectangle (16).
// The neighbours 43 and 45 show that the length must match exactly, not just be large enough.
void TestWindowSystem::placementNeedsItsLength_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("unset") << 0u << false;
    QTest::newRow("one short") << 43u << false;
    QTest::newRow("one long") << 45u << false;
    QTest::newRow("44 bytes") << 44u << true;
}

void TestWindowSystem::placementNeedsItsLength()
{
    QFETCH(quint32, length);
    QFETCH(bool, accepted);
    TWindowGuard w { MakeWindow() };
    WINDOWPLACEMENT placement;
    placement.length = length;
    QCOMPARE(GetWindowPlacement(w.Wnd, &placement), accepted);
    // Set again so that the second call is judged by the row's length, whatever the first left in
    // the record.
    placement.length = length;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = { 1, 2, 3, 4 };
    QCOMPARE(SetWindowPlacement(w.Wnd, &placement), accepted);
    RECT rect;
    GetWindowRect(w.Wnd, &rect);
    // A refused call must leave the window at (10,20)-(110,70), so the rectangle matches the new
    // one just when the length was accepted.
    QCOMPARE(rect == (RECT { 1, 2, 3, 4 }), accepted);
}

void TestWindowSystem::releasedProcedureIsNeverCalled()
{
    int calls = 0;
    const WNDPROC proc = MakeObjectInstance([&](TMessage &m) {
        ++calls;
        m.Result = 7;
    });
    TWindowGuard w { MakeWindow(nullptr, nullptr, proc) };
    QCOMPARE(calls, 1); // WM_CREATE
    QCOMPARE(SendMessage(w.Wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0), LRESULT(7));
    QVERIFY(!IsIconic(w.Wnd)); // the method handled it; nothing reached the default procedure

    // The window gets the default procedure before proc is released; otherwise its next message,
    // at the latest those of its destruction by the guard, would go to a released procedure.
    SetWindowLong(w.Wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcInstance()));
    FreeObjectInstance(proc);
    QVERIFY_THROWS_EXCEPTION(std::logic_error, CallWindowProc(proc, w.Wnd, WM_SYSCOMMAND, SC_RESTORE, 0));
    QVERIFY_THROWS_EXCEPTION(
        std::logic_error, SetWindowLong(w.Wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    // Still WM_CREATE and the one WM_SYSCOMMAND: calling the released procedure and installing it
    // both threw before reaching the method.
    QCOMPARE(calls, 2);
}

void TestWindowSystem::destroyReachesTheWindowBeforeItsChildren()
{
    QStringList log;
    HWND top = nullptr, child = nullptr, owned = nullptr;
    // Takes the address of the handle variable because the handle itself is known only once
    // creation returns, after the procedure has already had its first message. The name is
    // captured by value, as the argument does not outlive the call.
    auto recorder = [&](const QString &name, HWND *self) {
        return MakeObjectInstance([&, name, self](TMessage &m) {
            if (m.Msg == WM_DESTROY)
                log << name
                        + (IsWindow(top) ? QStringLiteral(" (top alive)") : QStringLiteral(" (top gone)"));
            m.Result = DefWindowProc(*self, m.Msg, m.WParam, m.LParam);
        });
    };
    const WNDPROC topProc = recorder(QStringLiteral("top"), &top),
                  childProc = recorder(QStringLiteral("child"), &child),
                  ownedProc = recorder(QStringLiteral("owned"), &owned);
    top = MakeWindow(nullptr, nullptr, topProc);
    child = MakeWindow(nullptr, top, childProc);
    owned = MakeWindow(top, nullptr, ownedProc);
    const std::size_t windows = WindowCount();

    QVERIFY(DestroyWindow(top));

    // Owned windows go first, while their owner exists; then the window itself hears WM_DESTROY,
    // and after it the child, with the top window still valid.
    QCOMPARE(log,
        (QStringList { QStringLiteral("owned (top alive)"), QStringLiteral("top (top alive)"),
            QStringLiteral("child (top alive)") }));
    QCOMPARE(WindowCount(), windows - 3);
    QVERIFY(!IsWindow(child));
    QVERIFY(!IsWindow(owned));
    // Released only now, when the windows that used them are gone.
    for (WNDPROC proc : { topProc, childProc, ownedProc })
        FreeObjectInstance(proc);
}

void TestWindowSystem::minimizeHidesOwnedWindowsAndRestoreShowsThem()
{
    TWindowGuard owner { MakeWindow() };
    const HWND shown = MakeWindow(owner.Wnd);
    const HWND hidden = MakeWindow(owner.Wnd, nullptr, nullptr, false);
    ClearTransitions();

    // The extra low bits must be ignored by the default procedure as well.
    DefWindowProc(owner.Wnd, WM_SYSCOMMAND, SC_MINIMIZE | 3, 0);
    QVERIFY(IsIconic(owner.Wnd));
    QVERIFY(!IsWindowVisible(shown));
    QVERIFY(!IsWindowVisible(hidden));
    ShowWindow(owner.Wnd, SW_MINIMIZE); // already minimized: nothing more
    QCOMPARE(Transitions().size(), std::size_t(1));

    DefWindowProc(owner.Wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    QVERIFY(!IsIconic(owner.Wnd));
    QVERIFY(IsWindowVisible(shown));
    QVERIFY(!IsWindowVisible(hidden)); // hidden before, stays hidden
    QCOMPARE(Transitions().size(), std::size_t(2));
    // The restore animates to the rectangle the window had before it was minimized, the one
    // MakeWindow gave it.
    QCOMPARE(Transitions().back().Rect, (RECT { 10, 20, 110, 70 }));
}

void TestWindowSystem::postedMessagesWaitForTheLoop()
{
    TWindowGuard kept { MakeWindow() };
    const HWND gone = MakeWindow();
    int notified = 0;
    SetPostNotifier([&] { ++notified; });
    QVERIFY(PostMessage(kept.Wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0));
    QVERIFY(PostMessage(gone, WM_SYSCOMMAND, SC_MINIMIZE, 0));
    // Removes the notifier, which refers to a local of this test. By now it has run once for each
    // of the two posts.
    SetPostNotifier({});
    QCOMPARE(notified, 2);
    QVERIFY(!IsIconic(kept.Wnd));

    DestroyWindow(gone);
    QVERIFY(!PostMessage(gone, WM_SYSCOMMAND, SC_MINIMIZE, 0));
    // Destroying the window dropped its queued message, and the refused post added none, so of the
    // two messages the one for kept remains.
    QCOMPARE(PostedMessages().size(), std::size_t(1));
    QCOMPARE(DispatchPostedMessages(), std::size_t(1));
    QVERIFY(IsIconic(kept.Wnd));
}

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_window_system.moc"
