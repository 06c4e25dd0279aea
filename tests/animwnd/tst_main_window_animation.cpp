// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// TMainWindowAnimation on a real (offscreen) main window: the program's own minimize and restore
// take the component's path, the other top-level windows hide and come back, the main window keeps
// its place, nothing of the component outlives it, and a failure under Qt's callbacks ends there.
#include "animwnd/AnimWnd.h"
#include "animwnd/qt/main_window_animation.h"

#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace winapi;

namespace {

HWND AppWindow()
{
    return forms::Application ? forms::Application->Handle() : nullptr;
}

// Releases the window's procedure while it is still installed, so that every message to the window
// fails in the layer; returns the procedure to put back.
LONG_PTR BreakProcedure(HWND wnd)
{
    const WNDPROC broken = MakeObjectInstance([](TMessage &) {});
    const LONG_PTR sound = SetWindowLong(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(broken));
    FreeObjectInstance(broken);
    return sound;
}

TAnimationErrorHandler Collect(std::vector<std::string> &errors)
{
    return [&errors](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            errors.emplace_back(e.what());
        }
    };
}

struct TShown {
    QMainWindow Main;
    std::unique_ptr<TMainWindowAnimation> Animation = std::make_unique<TMainWindowAnimation>(&Main);
    QWidget Tool { &Main, Qt::Tool | Qt::FramelessWindowHint };

    TShown()
    {
        Main.setGeometry(120, 140, 520, 200);
        Tool.setGeometry(700, 150, 200, 40);
        Main.show();
        Tool.show();
    }
};

} // namespace

class TestMainWindowAnimation : public QObject {
    Q_OBJECT

private slots:
    void programsMinimizeAndRestoreTakeTheComponentsPath();
    void nothingOutlivesTheComponent_data();
    void nothingOutlivesTheComponent();
    void secondInstanceStaysOutOfTheWay();
    void failureUnderQtsCallbacksEndsThere_data();
    void failureUnderQtsCallbacksEndsThere();
    void dispatchQueuedBeforeTheComponentWentFailsSafely();
};

void TestMainWindowAnimation::programsMinimizeAndRestoreTakeTheComponentsPath()
{
    TShown p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.Main));
    const QRect frame = p.Main.frameGeometry();
    ClearTransitions();

    p.Main.showMinimized();
    QVERIFY(IsIconic(AppWindow()));
    QVERIFY(p.Main.isMinimized());
    QVERIFY(p.Main.isVisible()); // iconified, not withdrawn
    QVERIFY(!p.Tool.isVisible());
    QCOMPARE(Transitions().size(), std::size_t(1));
    const RECT edge { frame.left(), frame.top(), frame.left() + frame.width(), frame.top() };
    QVERIFY(Transitions().front().Minimize);
    QVERIFY(Transitions().front().Rect == edge);

    p.Main.showNormal();
    QVERIFY(!IsIconic(AppWindow()));
    QVERIFY(!p.Main.isMinimized());
    QVERIFY(p.Tool.isVisible());
    QCOMPARE(Transitions().size(), std::size_t(2));
    QVERIFY(!Transitions().back().Minimize);
    QVERIFY(Transitions().back().Rect == edge);
    RECT app;
    GetWindowRect(AppWindow(), &app);
    QVERIFY(app == RECT {});
    QCOMPARE(p.Main.frameGeometry(), frame);
    QCOMPARE(p.Tool.geometry(), QRect(700, 150, 200, 40));
}

void TestMainWindowAnimation::nothingOutlivesTheComponent_data()
{
    QTest::addColumn<bool>("windowFirst");
    QTest::newRow("component destroyed first, as the main form's member") << false;
    QTest::newRow("main window destroyed first") << true;
}

void TestMainWindowAnimation::nothingOutlivesTheComponent()
{
    QFETCH(bool, windowFirst);
    const std::size_t windows = WindowCount(), procedures = ProcedureCount();
    {
        auto main = std::make_unique<QMainWindow>();
        auto animation = std::make_unique<TMainWindowAnimation>(main.get());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->showMinimized();
        QVERIFY(IsIconic(AppWindow()));
        if (windowFirst)
            main.reset();
        animation.reset();
    }
    QCOMPARE(WindowCount(), windows);
    QCOMPARE(ProcedureCount(), procedures);
    QVERIFY(!forms::Application);
    QCOMPARE(DispatchPostedMessages(), std::size_t(0));
}

void TestMainWindowAnimation::secondInstanceStaysOutOfTheWay()
{
    TShown p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.Main));
    const HWND app = AppWindow();
    const std::size_t windows = WindowCount();
    {
        QMainWindow other;
        TMainWindowAnimation second(&other);
        QCOMPARE(WindowCount(), windows);
        other.show();
        other.showMinimized();
        QVERIFY(!IsIconic(app));
    }
    QCOMPARE(AppWindow(), app);
    p.Main.showMinimized();
    QVERIFY(IsIconic(app));
    p.Main.showNormal();
    QVERIFY(!IsIconic(app));
}

void TestMainWindowAnimation::failureUnderQtsCallbacksEndsThere_data()
{
    QTest::addColumn<bool>("posted");
    QTest::addColumn<bool>("handled");
    QTest::newRow("the main window's state change") << false << true;
    QTest::newRow("a posted message, dispatched from the event loop") << true << true;
    QTest::newRow("no handler: logged") << false << false;
}

// The layer fails (the application window's procedure was released while still installed) inside
// a callback of Qt's: the failure reaches the handler, the test goes on past the call that made Qt
// call in, and once the layer is sound again the component works as before.
void TestMainWindowAnimation::failureUnderQtsCallbacksEndsThere()
{
    QFETCH(bool, posted);
    QFETCH(bool, handled);
    std::vector<std::string> errors;
    QMainWindow main;
    TMainWindowAnimation animation(&main, handled ? Collect(errors) : TAnimationErrorHandler());
    main.setGeometry(120, 140, 520, 200);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const HWND app = AppWindow();
    const LONG_PTR sound = BreakProcedure(app);
    if (!handled)
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("^Window animation: .*released")));

    if (posted) {
        QVERIFY(PostMessage(app, WM_SYSCOMMAND, SC_MINIMIZE, 0));
        QTRY_VERIFY(PostedMessages().empty());
    } else {
        main.showMinimized(); // the component's minimize moves the application window: it fails
        QVERIFY(main.isMinimized());
        main.showNormal();
    }
    if (handled) {
        QCOMPARE(errors.size(), std::size_t(1));
        QVERIFY2(errors.front().find("released") != std::string::npos, errors.front().c_str());
    }
    QVERIFY(!IsIconic(app));

    SetWindowLong(app, GWL_WNDPROC, sound);
    main.showMinimized();
    QVERIFY(IsIconic(app));
    main.showNormal();
    QVERIFY(!IsIconic(app));
    QCOMPARE(errors.size(), std::size_t(handled ? 1 : 0));
}

// A message posted while the component lived is dispatched after it has gone (with its handler and
// what the handler wrote to); its failure is logged.
void TestMainWindowAnimation::dispatchQueuedBeforeTheComponentWentFailsSafely()
{
    TCreateParams params;
    const HWND other = CreateWindow(params);
    const LONG_PTR sound = BreakProcedure(other);
    {
        std::vector<std::string> errors;
        QMainWindow main;
        TMainWindowAnimation animation(&main, Collect(errors));
        QVERIFY(PostMessage(other, WM_SYSCOMMAND, SC_MINIMIZE, 0));
    }
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Window animation: .*released")));
    QTRY_VERIFY(PostedMessages().empty());
    SetWindowLong(other, GWL_WNDPROC, sound);
    DestroyWindow(other);
}

QTEST_MAIN(TestMainWindowAnimation)
#include "tst_main_window_animation.moc"
