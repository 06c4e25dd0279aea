// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// TAnimateWindow on the in-memory window system: the minimize and restore paths, the posted
// commands, refusal of a second component, recreation of the form's window and tear-down.
#include "animwnd/AnimWnd.h"

#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>

using namespace winapi;
using AnimWnd::TAnimateWindow;
using forms::TForm;

namespace winapi {
// Stands in winapi, the namespace of RECT, so that QCOMPARE finds it by argument-dependent lookup
// and prints the corners of a mismatch, FormTopEdge as "(100,120)-(700,120)". QTest::toString
// returns a new char array, as QCOMPARE expects: it frees the text itself.
char *toString(const RECT &r)
{
    return QTest::toString(
        QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
}
} // namespace winapi

namespace {

constexpr int FormLeft = 100, FormTop = 120, FormWidth = 600, FormHeight = 300;
constexpr RECT FormRect { FormLeft, FormTop, FormLeft + FormWidth, FormTop + FormHeight };
// Zero height: bottom equals top, so the edge runs from (100,120) to (700,120), while FormRect
// reaches down to (700,420). Both directions of the animation are expected to use this edge.
constexpr RECT FormTopEdge { FormLeft, FormTop, FormLeft + FormWidth, FormTop };

// GetWindowLong hands the procedure back as an integer; cast back, it can be compared. Tests read
// it before and after a step to see whether a window was hooked or put back.
WNDPROC ProcOf(HWND wnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLong(wnd, GWL_WNDPROC));
}

RECT RectOf(HWND wnd)
{
    RECT rect;
    GetWindowRect(wnd, &rect);
    return rect;
}

// The program as the class library builds it: the application object, the main form read from
// its design with the component on it, then the form's window, then the form becomes the main
// form. Counts the component's events and the application's own.
struct TProgram {
    // Members are initialised in this order, so App has to stand before Form, whose initialiser
    // passes App.get().
    std::unique_ptr<forms::TApplication> App = std::make_unique<forms::TApplication>();
    TForm *Form = new TForm(App.get());
    TAnimateWindow *Animate = nullptr;
    int Minimized = 0, Restored = 0, AppMinimized = 0, AppRestored = 0;
    forms::TObject *Sender = nullptr;

    enum class TSetup { Streamed, HandleFirst, NoComponent };

    explicit TProgram(TSetup setup = TSetup::Streamed, bool handlers = true)
    {
        // The animation switch and the transition log belong to the window system, not to this
        // object, so each program sets them afresh; otherwise counts from an earlier test would
        // carry over.
        SetAnimationEnabled(true);
        ClearTransitions();
        Form->SetBounds(FormLeft, FormTop, FormWidth, FormHeight);
        App->OnMinimize = [this](forms::TObject *) { ++AppMinimized; };
        App->OnRestore = [this](forms::TObject *) { ++AppRestored; };
        if (setup == TSetup::HandleFirst)
            Form->HandleNeeded();
        // In the Streamed case the component exists before the form's window does, so the window
        // created by HandleNeeded further down already finds it. Components that come after the
        // window are covered in destroyingRestoresEveryProcedure.
        if (setup != TSetup::NoComponent) {
            Animate = new TAnimateWindow(Form);
            Animate->SetParentComponent(Form);
        }
        Form->HandleNeeded();
        App->SetMainForm(Form);
        // Handlers go on last, so the counters see nothing of the set-up. Each lambda is a comma
        // expression that counts the event and keeps its sender.
        if (Animate && handlers) {
            Animate->SetOnMinimize([this](forms::TObject *sender) { ++Minimized, Sender = sender; });
            Animate->SetOnRestore([this](forms::TObject *sender) { ++Restored, Sender = sender; });
        }
    }
    // The body runs before any member is destroyed, so messages still queued are dispatched while
    // App and the counters written by the handlers exist.
    ~TProgram() { DispatchPostedMessages(); }

    HWND A() const { return App->Handle(); }
    // Asked for at every call and not kept, because RecreateWnd gives the form a different window.
    HWND F() const { return Form->Handle(); }
    // Called after a preparing minimize, so that the checks which follow see the restore alone.
    void ResetCounts()
    {
        Minimized = Restored = AppMinimized = AppRestored = 0;
        Sender = nullptr;
        ClearTransitions();
    }
    void MinimizeByCaption() const { SendMessage(F(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }
};

std::vector<TTransition> TransitionsOf(HWND wnd)
{
    std::vector<TTransition> found;
    std::ranges::copy_if(
        Transitions(), std::back_inserter(found), [wnd](const TTransition &t) { return t.Wnd == wnd; });
    return found;
}

// Sends just the notification that precedes a move, size or z-order change, so a test can pick the
// flags without changing the window. The record may be a local because SendMessage returns only
// when the message has been handled.
LRESULT SendPosChanging(HWND wnd, UINT flags)
{
    WINDOWPOS pos { wnd, nullptr, 0, 0, 0, 0, flags };
    return SendMessage(wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
}

} // namespace

// Qt Test runs the private slots as tests in this order; a slot ending in _data is not a test
// itself but fills the table for the one it is named after, which then runs once per row.
class TestAnimateWindow : public QObject {
    Q_OBJECT

private slots:
    void minimizeAnimatesFromTheFormsTopEdge_data();
    void minimizeAnimatesFromTheFormsTopEdge();
    void restoreAnimatesToTheFormsTopEdge_data();
    void restoreAnimatesToTheFormsTopEdge();
    void zOrderChangeWhileMinimizedPostsOneRestore_data();
    void zOrderChangeWhileMinimizedPostsOneRestore();
    void repeatedCommandsFireOnce();
    void componentOnALaterFormPostsItsMinimize_data();
    void componentOnALaterFormPostsItsMinimize();
    void refusedComponentInstallsNothing_data();
    void refusedComponentInstallsNothing();
    void recreatedFormWindowIsHookedAgain();
    void destroyingRestoresEveryProcedure_data();
    void destroyingRestoresEveryProcedure();
    void designModeHooksNothing();
    void withoutHandlersNothingIsCalledOrRaised();
};

void TestAnimateWindow::minimizeAnimatesFromTheFormsTopEdge_data()
{
    QTest::addColumn<bool>("toApplication");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<bool>("modalOpen");
    QTest::newRow("caption button") << false << quint32(SC_MINIMIZE) << false;
    // Windows keeps the low four bits of a WM_SYSCOMMAND wParam for itself, so a command has to be
    // compared with them masked off. These rows fail if the raw value is compared.
    QTest::newRow("caption button, low bits set") << false << quint32(SC_MINIMIZE | 15) << false;
    QTest::newRow("taskbar menu") << true << quint32(SC_MINIMIZE) << false;
    QTest::newRow("taskbar menu, low bits set") << true << quint32(SC_MINIMIZE | 15) << false;
    QTest::newRow("caption button, modal dialog open") << false << quint32(SC_MINIMIZE) << true;
}

void TestAnimateWindow::minimizeAnimatesFromTheFormsTopEdge()
{
    QFETCH(bool, toApplication);
    QFETCH(quint32, command);
    QFETCH(bool, modalOpen);
    TProgram p;
    // A disabled application window stands for the open modal dialog; the minimize must still go
    // through and leave that window enabled.
    if (modalOpen)
        EnableWindow(p.A(), false);

    // Sent, not posted: the whole minimize has run when this returns, so no dispatch is needed
    // before the checks.
    SendMessage(toApplication ? p.A() : p.F(), WM_SYSCOMMAND, command, 0);

    QCOMPARE(Transitions().size(), std::size_t(1));
    const TTransition &t = Transitions().front();
    // The transition is that of the application's window, though its rectangle comes from the
    // form. The form itself is hidden and does not become iconic.
    QCOMPARE(t.Wnd, p.A());
    QVERIFY(t.Minimize);
    QVERIFY(t.Animated);
    QCOMPARE(t.Rect, FormTopEdge);
    QVERIFY(IsIconic(p.A()));
    QVERIFY(IsWindowEnabled(p.A()));
    QVERIFY(!IsWindowVisible(p.F()));
    QVERIFY(!IsIconic(p.F()));
    QCOMPARE(p.Minimized, 1);
    // The component's event names the application object as sender, not the component or the form,
    // and takes the place of the application's own OnMinimize, whose count stays 0.
    QCOMPARE(p.Sender, static_cast<forms::TObject *>(p.App.get()));
    QCOMPARE(p.AppMinimized, 0);
    // On the main form the command is carried out directly. Compare
    // componentOnALaterFormPostsItsMinimize, where it goes through the queue.
    QVERIFY(PostedMessages().empty());
}

void TestAnimateWindow::restoreAnimatesToTheFormsTopEdge_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("formHidden");
    // Local to this function, so the switch in the test repeats the values: 0 for Taskbar, 1 for
    // TaskbarLowBits, and default for BroughtToFront. Keep the two in step when adding a way.
    enum { Taskbar, TaskbarLowBits, BroughtToFront };
    QTest::newRow("taskbar button") << int(Taskbar) << false;
    QTest::newRow("taskbar button, low bits set") << int(TaskbarLowBits) << false;
    QTest::newRow("form brought to the front") << int(BroughtToFront) << false;
    QTest::newRow("taskbar button, form hidden meanwhile") << int(Taskbar) << true;
}

void TestAnimateWindow::restoreAnimatesToTheFormsTopEdge()
{
    QFETCH(int, how);
    QFETCH(bool, formHidden);
    TProgram p;
    p.MinimizeByCaption();
    // Hides the form while the application is minimized; the restore is still expected to bring it
    // back visible, both as a window and in its Visible property.
    if (formHidden)
        p.Form->SetVisible(false);
    p.ResetCounts();

    switch (how) {
    case 0:
        SendMessage(p.A(), WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case 1:
        SendMessage(p.A(), WM_SYSCOMMAND, SC_RESTORE | 15, 0);
        break;
    default:
        // With size and position both kept, what remains is a z-order change, which the hooked
        // form answers by posting a restore to the application.
        SetWindowPos(p.F(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
        QCOMPARE(Transitions().size(), std::size_t(0)); // posted, not yet run
        QCOMPARE(DispatchPostedMessages(), std::size_t(1));
        break;
    }

    QCOMPARE(Transitions().size(), std::size_t(1));
    const TTransition &t = Transitions().front();
    QCOMPARE(t.Wnd, p.A());
    QVERIFY(!t.Minimize);
    QVERIFY(t.Animated);
    QCOMPARE(t.Rect, FormTopEdge);
    QVERIFY(!IsIconic(p.A()));
    // After animating to the form's top edge the application window must end as an empty rectangle
    // at the origin, while the form keeps its full bounds.
    QCOMPARE(RectOf(p.A()), RECT {});
    QVERIFY(IsWindowVisible(p.F()));
    QVERIFY(p.Form->Visible());
    QCOMPARE(RectOf(p.F()), FormRect);
    QCOMPARE(p.Restored, 1);
    QCOMPARE(p.Sender, static_cast<forms::TObject *>(p.App.get()));
    QCOMPARE(p.AppRestored, 0);
}

// The rows spell out the condition for posting: SWP_NOSIZE and SWP_NOMOVE both set, SWP_NOZORDER
// and SWP_NOACTIVATE both clear, and the application minimized. Each refusing row breaks one part
// of it.
void TestAnimateWindow::zOrderChangeWhileMinimizedPostsOneRestore_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<bool>("posts");
    QTest::newRow("z-order only, minimized") << quint32(SWP_NOSIZE | SWP_NOMOVE) << true << true;
    QTest::newRow("z-order only, not minimized") << quint32(SWP_NOSIZE | SWP_NOMOVE) << false << false;
    QTest::newRow("no size only, minimized") << quint32(SWP_NOSIZE) << true << false;
    QTest::newRow("no move only, minimized") << quint32(SWP_NOMOVE) << true << false;
    QTest::newRow("no size, no move, no z-order")
        << quint32(SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER) << true << false;
    QTest::newRow("no size, no move, no activate")
        << quint32(SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE) << true << false;
}

void TestAnimateWindow::zOrderChangeWhileMinimizedPostsOneRestore()
{
    QFETCH(quint32, flags);
    QFETCH(bool, minimized);
    QFETCH(bool, posts);
    TProgram p;
    if (minimized)
        p.MinimizeByCaption();

    SendPosChanging(p.F(), flags);

    // A copy, so the checks do not depend on the queue staying as it is.
    const std::vector<TPostedMessage> posted = PostedMessages();
    QCOMPARE(posted.size(), std::size_t(posts ? 1 : 0));
    if (posts) {
        QCOMPARE(posted[0].Wnd, p.A());
        QCOMPARE(posted[0].Msg, WM_SYSCOMMAND);
        QCOMPARE(posted[0].WParam, SC_RESTORE);
        QCOMPARE(posted[0].LParam, LPARAM(0));
    }
    QCOMPARE(IsIconic(p.A()), minimized); // nothing runs before the message loop
}

void TestAnimateWindow::repeatedCommandsFireOnce()
{
    TProgram p;
    p.MinimizeByCaption();
    // The application is already iconic here, so this must add neither an event nor a transition.
    p.MinimizeByCaption();
    QCOMPARE(p.Minimized, 1);
    QCOMPARE(Transitions().size(), std::size_t(1));

    // Two z-order changes before the loop runs queue two restores.
    SendPosChanging(p.F(), SWP_NOSIZE | SWP_NOMOVE);
    SendPosChanging(p.F(), SWP_NOSIZE | SWP_NOMOVE);
    // Both queued restores are dispatched, but the second finds the application already restored.
    // That leaves one restore event, and two transitions in all: one minimize and one restore.
    QCOMPARE(DispatchPostedMessages(), std::size_t(2));
    QCOMPARE(p.Restored, 1);
    QCOMPARE(Transitions().size(), std::size_t(2));

    // A restore that finds the application restored does nothing at all.
    SendMessage(p.A(), WM_SYSCOMMAND, SC_RESTORE, 0);
    QCOMPARE(p.Restored, 1);
    QCOMPARE(p.AppRestored, 0);
    QCOMPARE(Transitions().size(), std::size_t(2));
    QCOMPARE(RectOf(p.A()), RECT {});
}

void TestAnimateWindow::componentOnALaterFormPostsItsMinimize_data()
{
    QTest::addColumn<bool>("mainHasComponent");
    QTest::newRow("main form has one too") << true;
    QTest::newRow("only the later form has one") << false;
}

void TestAnimateWindow::componentOnALaterFormPostsItsMinimize()
{
    QFETCH(bool, mainHasComponent);
    TProgram p(mainHasComponent ? TProgram::TSetup::Streamed : TProgram::TSetup::NoComponent);
    // Read after the main form is set up, so in the first row this is already the component's
    // procedure and in the second the application's own. Either way the later component must leave
    // it in place.
    const WNDPROC appProc = ProcOf(p.A());

    auto *second = new TForm(p.App.get());
    second->SetBounds(300, 300, 200, 100);
    auto *animate = new TAnimateWindow(second);
    animate->SetParentComponent(second);
    int secondMinimized = 0;
    animate->SetOnMinimize([&](forms::TObject *) { ++secondMinimized; });
    const HWND f2 = second->Handle();
    QCOMPARE(ProcOf(p.A()), appProc);

    SendMessage(f2, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const std::vector<TPostedMessage> posted = PostedMessages();
    QCOMPARE(posted.size(), std::size_t(1));
    QCOMPARE(posted[0].Wnd, p.A());
    QCOMPARE(posted[0].Msg, WM_SYSCOMMAND);
    QCOMPARE(posted[0].WParam, SC_MINIMIZE);
    QCOMPARE(posted[0].LParam, LPARAM(0));
    QVERIFY(!IsIconic(p.A())); // the application follows when the loop runs

    DispatchPostedMessages();
    QVERIFY(IsIconic(p.A()));
    QVERIFY(!IsWindowVisible(f2));
    // The later form's component just passes the command on; its own handler is not called even
    // though its form was the one minimized.
    QCOMPARE(secondMinimized, 0);
    const std::vector<TTransition> app = TransitionsOf(p.A());
    QCOMPARE(app.size(), std::size_t(1));
    // Through the main form's component with its animation, or the library's own step without.
    QCOMPARE(app.front().Animated, mainHasComponent);
    // One side counts the minimize, never both: the main form's component if there is one,
    // otherwise the application's OnMinimize.
    QCOMPARE(p.Minimized, mainHasComponent ? 1 : 0);
    QCOMPARE(p.AppMinimized, mainHasComponent ? 0 : 1);
}

void TestAnimateWindow::refusedComponentInstallsNothing_data()
{
    QTest::addColumn<int>("owner");
    QTest::newRow("second component on the form") << 0;
    QTest::newRow("owner that is not a form") << 1;
    QTest::newRow("no owner") << 2;
}

void TestAnimateWindow::refusedComponentInstallsNothing()
{
    QFETCH(int, owner);
    TProgram p;
    auto *plain = new forms::TComponent(p.App.get());
    // Indexed by the data column: 0 is the form that already has a component, 1 a plain component,
    // 2 no owner.
    forms::TComponent *const owners[] = { p.Form, plain, nullptr };
    // Everything a half-built component could leave behind is noted before the attempt:
    // procedures, windows, and the form's lists of components and controls.
    const WNDPROC appProc = ProcOf(p.A()), formProc = ProcOf(p.F());
    const std::size_t procedures = ProcedureCount(), windows = WindowCount();
    const std::size_t formComponents = p.Form->Components().size(), formControls = p.Form->Controls().size();

    QString message;
    try {
        new TAnimateWindow(owners[owner]);
    } catch (const forms::Exception &error) {
        // The text is copied into the QString here because error is gone after the handler. If
        // nothing is thrown, message stays empty and the comparison below fails.
        message = QString::fromUtf8(error.what());
    }

    QCOMPARE(message, QStringLiteral("Owner must be TFORM"));
    QCOMPARE(ProcOf(p.A()), appProc);
    QCOMPARE(ProcOf(p.F()), formProc);
    QCOMPARE(ProcedureCount(), procedures);
    QCOMPARE(WindowCount(), windows);
    QCOMPARE(p.Form->Components().size(), formComponents);
    QCOMPARE(p.Form->Controls().size(), formControls);
    QVERIFY(plain->Components().empty());

    // The refused attempt must not disturb the component already on the form, so one animated
    // minimize and one event are still expected.
    p.MinimizeByCaption();
    QCOMPARE(p.Minimized, 1);
    QCOMPARE(Transitions().size(), std::size_t(1));
    QVERIFY(Transitions().front().Animated);
}

void TestAnimateWindow::recreatedFormWindowIsHookedAgain()
{
    TProgram p;
    const HWND before = p.F();
    const std::size_t procedures = ProcedureCount();

    p.Form->RecreateWnd();

    const HWND after = p.F();
    QVERIFY(after != before);
    QVERIFY(!IsWindow(before));
    QCOMPARE(ProcedureCount(), procedures); // the old binding released, one new one made
    p.MinimizeByCaption();
    QCOMPARE(p.Minimized, 1);
    QCOMPARE(Transitions().size(), std::size_t(1));
    QCOMPARE(Transitions().front().Rect, FormTopEdge);
    // Restoring by a z-order change on the new window tests its hook a second way; the minimize
    // before it went through the same window.
    SetWindowPos(after, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    DispatchPostedMessages();
    QCOMPARE(p.Restored, 1);
    QVERIFY(IsWindowVisible(after));
}

void TestAnimateWindow::destroyingRestoresEveryProcedure_data()
{
    QTest::addColumn<bool>("formFirst");
    QTest::newRow("form destroyed with its component (shutdown)") << true;
    QTest::newRow("component freed while the form lives") << false;
}

void TestAnimateWindow::destroyingRestoresEveryProcedure()
{
    QFETCH(bool, formFirst);
    // The form's window exists before the component, so its own procedure can be read.
    auto app = std::make_unique<forms::TApplication>();
    const WNDPROC appProc = ProcOf(app->Handle());
    // Two baselines: this one before the form exists, the next after the form's window but before
    // the component. Deleting the form must lead back to the first, deleting just the component to
    // the second.
    const std::size_t appProcedures = ProcedureCount(), appWindows = WindowCount();
    auto *form = new TForm(app.get());
    const HWND f = form->Handle();
    const WNDPROC formProc = ProcOf(f);
    const std::size_t formProcedures = ProcedureCount(), formWindows = WindowCount();
    auto *animate = new TAnimateWindow(form);
    animate->SetParentComponent(form);
    app->SetMainForm(form);
    // Shows that both hooks were really in place, without which the later comparisons would prove
    // nothing.
    QVERIFY(ProcOf(app->Handle()) != appProc);
    QVERIFY(ProcOf(f) != formProc);

    if (formFirst) {
        delete form;
        QCOMPARE(ProcedureCount(), appProcedures);
        QCOMPARE(WindowCount(), appWindows);
    } else {
        delete animate;
        QCOMPARE(ProcOf(f), formProc);
        QVERIFY(form->Controls().empty());
        QVERIFY(form->Components().empty());
        QCOMPARE(ProcedureCount(), formProcedures);
        QCOMPARE(WindowCount(), formWindows);
        // The library's own minimize, without animation.
        ClearTransitions();
        int appMinimized = 0;
        app->OnMinimize = [&](forms::TObject *) { ++appMinimized; };
        SendMessage(f, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        QCOMPARE(appMinimized, 1);
        QCOMPARE(Transitions().size(), std::size_t(1));
        QVERIFY(!Transitions().front().Animated);
    }
    QCOMPARE(ProcOf(app->Handle()), appProc);
    // The constructor throws while the form still counts as having a component, so creating
    // another one is itself the check. It is skipped when the form has been deleted.
    if (!formFirst)
        delete new TAnimateWindow(form); // the owner left the list
}

void TestAnimateWindow::designModeHooksNothing()
{
    auto app = std::make_unique<forms::TApplication>();
    const WNDPROC appProc = ProcOf(app->Handle());
    auto *form = new TForm(app.get());
    // Set before the component is created, so that the component meets a form already in design
    // mode.
    form->SetDesigning(true);
    const HWND f = form->Handle();
    const WNDPROC formProc = ProcOf(f);

    auto *animate = new TAnimateWindow(form);
    animate->SetParentComponent(form);
    // A new window gives the component another chance to hook, which it must not take.
    form->RecreateWnd();
    QCOMPARE(ProcOf(app->Handle()), appProc);
    QCOMPARE(ProcOf(form->Handle()), formProc);
    QVERIFY(form->Controls().empty());
    // One component per form holds in design mode too, although nothing is hooked.
    QVERIFY_THROWS_EXCEPTION(forms::Exception, new TAnimateWindow(form));

    delete animate;
    delete new TAnimateWindow(form); // the owner left the list
}

void TestAnimateWindow::withoutHandlersNothingIsCalledOrRaised()
{
    TProgram p(TProgram::TSetup::Streamed, false);
    p.MinimizeByCaption();
    QVERIFY(IsIconic(p.A()));
    SendMessage(p.A(), WM_SYSCOMMAND, SC_RESTORE, 0);
    QVERIFY(!IsIconic(p.A()));
    SendMessage(p.A(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // This restore is posted, unlike the sent one above, so it needs the dispatch before the
    // application is checked.
    SetWindowPos(p.F(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    DispatchPostedMessages();
    QVERIFY(!IsIconic(p.A()));
    QVERIFY(IsWindowVisible(p.F()));
    QCOMPARE(p.AppMinimized + p.AppRestored, 0);
    // Two minimizes and two restores, one transition for each.
    QCOMPARE(Transitions().size(), std::size_t(4));
}

// The guiless main suffices because the windows here live in memory and no Qt window is created.
QTEST_GUILESS_MAIN(TestAnimateWindow)
#include "tst_animate_window.moc"
