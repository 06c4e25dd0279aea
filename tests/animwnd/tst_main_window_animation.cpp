// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// TMainWindowAnimation on a real (offscreen) main window: the program's own minimize and restore
// take the component's path, the other top-level windows hide and come back, the main window keeps
// its place, and nothing of the component outlives it.
#include "animwnd/AnimWnd.h"
#include "animwnd/qt/main_window_animation.h"

#include <QMainWindow>
#include <QTest>
#include <memory>

using namespace winapi;

namespace {

HWND AppWindow()
{
    return forms::Application ? forms::Application->Handle() : nullptr;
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

QTEST_MAIN(TestMainWindowAnimation)
#include "tst_main_window_animation.moc"
