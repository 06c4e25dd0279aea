// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Minimize and restore of a real main window under a window manager, driven from outside with
// xdotool and read from outside with xprop and xwininfo: the window goes to the taskbar iconified
// (not withdrawn) with its floating tool window and an open dialog hidden, and comes back at its
// place and size with everything it had, the dialog still running.
#include "animwnd/AnimWnd.h"
#include "animwnd/qt/main_window_animation.h"

#include "tests/support/desktop.h"

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace winapi;
using desktop::HasNetWmState;
using desktop::RunTool;
using desktop::WaitUntil;
using desktop::WmState;

namespace {

QString Id(const QWidget &widget)
{
    return QString::number(widget.winId());
}

struct TXGeometry {
    QRect Rect; // absolute position and size of the client window
    QString MapState; // IsViewable, IsUnMapped, IsUnviewable
    bool operator==(const TXGeometry &) const = default;
};

TXGeometry XGeometry(const QString &id)
{
    const QString out
        = QString::fromUtf8(RunTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id }, {}, 5000).out);
    auto field = [&out](const char *name) {
        const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s+(\\S+)"));
        return re.match(out).captured(1);
    };
    return { QRect(field("Absolute upper-left X").toInt(), field("Absolute upper-left Y").toInt(),
                 field("Width").toInt(), field("Height").toInt()),
        field("Map State") };
}

QString WmState(const QWidget &widget)
{
    return desktop::WmState(Id(widget));
}

bool NetWmHidden(const QWidget &widget)
{
    return HasNetWmState(Id(widget), QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

TXGeometry XGeometry(const QWidget &widget)
{
    return XGeometry(Id(widget));
}

// The geometry once the window manager and the program have stopped moving the window: the
// same in two readings 150 ms apart (within 6 s).
TXGeometry SettledGeometry(const QString &id)
{
    TXGeometry last = XGeometry(id);
    WaitUntil(
        [&] {
            QTest::qWait(100);
            const TXGeometry now = XGeometry(id);
            const bool same = now == last;
            last = now;
            return same;
        },
        6000 * desktop::Slowdown);
    return last;
}

void Xdotool(const QStringList &arguments)
{
    RunTool(QStringLiteral("xdotool"), arguments);
}

HWND AppWindow()
{
    return forms::Application ? forms::Application->Handle() : nullptr;
}

// The last change of A between iconic and restored that the component made.
TTransition LastTransition()
{
    return Transitions().empty() ? TTransition {} : Transitions().back();
}

void SaveScreenshot(const QString &name)
{
    desktop::SaveArtifact(desktop::Screenshot(), QStringLiteral("animwnd-") + name);
}

// A main window with a floating tool window, as the program has with a floating toolbar.
struct TProgram {
    QMainWindow Main;
    TMainWindowAnimation Animation { &Main };
    QWidget Tool { &Main, Qt::Tool | Qt::FramelessWindowHint };

    TProgram()
    {
        Main.setWindowTitle(QStringLiteral("Animation test"));
        Main.setCentralWidget(new QLabel(QStringLiteral("Lumiweft")));
        Main.resize(560, 240);
        Main.move(160, 150);
        Tool.setWindowTitle(QStringLiteral("Color"));
        Tool.resize(220, 48);
        Tool.move(820, 180);
        Main.show();
        Tool.show();
    }
};

} // namespace

class TestAnimWndX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void minimizeAndRestoreFromOutside_data();
    void minimizeAndRestoreFromOutside();
    void openDialogSurvivesMinimizeAndRestore();
    void programMinimizesAndRestoresAtItsPlace();

private:
    // Minimizes from outside and checks the minimized state (QTest::currentTestFailed() tells).
    void MinimizeFromOutside(const QWidget &main, const QList<const QWidget *> &others);
    void CheckRestored(const QWidget &main, const TXGeometry &before, const QList<const QWidget *> &others,
        const QList<TXGeometry> &othersBefore);
};

void TestAnimWndX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (run under tests/x11/with-x)");
    const QString missing = desktop::MissingPrerequisite();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void TestAnimWndX11::MinimizeFromOutside(const QWidget &main, const QList<const QWidget *> &others)
{
    ClearTransitions();
    Xdotool({ QStringLiteral("windowminimize"), Id(main) });
    QTRY_VERIFY(main.isMinimized());
    QTRY_VERIFY(IsIconic(AppWindow()));
    // Iconified, with its taskbar entry: not withdrawn.
    QTRY_COMPARE(WmState(main), QStringLiteral("Iconic"));
    QVERIFY(NetWmHidden(main));
    for (const QWidget *other : others) {
        QTRY_VERIFY(!other->isVisible());
        QTRY_COMPARE(XGeometry(*other).MapState, QStringLiteral("IsUnMapped"));
    }
    // The animation ran from the window's top edge: A had the frame's left, top and width.
    const TTransition minimize = LastTransition();
    QVERIFY(minimize.Minimize);
    QVERIFY(minimize.Animated);
    const QRect frame = main.frameGeometry();
    QCOMPARE(minimize.Rect.left, frame.left());
    QCOMPARE(minimize.Rect.top, frame.top());
    QCOMPARE(minimize.Rect.right - minimize.Rect.left, frame.width());
    QCOMPARE(minimize.Rect.bottom, minimize.Rect.top);
}

void TestAnimWndX11::CheckRestored(const QWidget &main, const TXGeometry &before,
    const QList<const QWidget *> &others, const QList<TXGeometry> &othersBefore)
{
    QTRY_VERIFY(!main.isMinimized());
    QTRY_VERIFY(!IsIconic(AppWindow()));
    QTRY_COMPARE(WmState(main), QStringLiteral("Normal"));
    QVERIFY(!NetWmHidden(main));
    QTRY_COMPARE(XGeometry(main).MapState, QStringLiteral("IsViewable"));
    QTRY_COMPARE(XGeometry(main).Rect, before.Rect);
    for (qsizetype i = 0; i < others.size(); ++i) {
        QTRY_VERIFY(others[i]->isVisible());
        QTRY_COMPARE(XGeometry(*others[i]).MapState, QStringLiteral("IsViewable"));
        QTRY_COMPARE(XGeometry(*others[i]).Rect, othersBefore[i].Rect);
    }
    // A is back to nothing; the restore animated to the window's top edge.
    RECT app;
    GetWindowRect(AppWindow(), &app);
    QCOMPARE(app, RECT {});
    const TTransition restore = LastTransition();
    QVERIFY(!restore.Minimize);
    QVERIFY(restore.Animated);
    QCOMPARE(restore.Rect.right - restore.Rect.left, main.frameGeometry().width());
    QCOMPARE(restore.Rect.bottom, restore.Rect.top);
}

void TestAnimWndX11::minimizeAndRestoreFromOutside_data()
{
    QTest::addColumn<QString>("restoreCommand");
    QTest::newRow("restored by activation") << QStringLiteral("windowactivate");
    QTest::newRow("restored by mapping") << QStringLiteral("windowmap");
}

void TestAnimWndX11::minimizeAndRestoreFromOutside()
{
    QFETCH(QString, restoreCommand);
    TProgram p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.Main));
    QVERIFY(QTest::qWaitForWindowExposed(&p.Tool));
    QTRY_COMPARE(WmState(p.Main), QStringLiteral("Normal"));
    const TXGeometry main = SettledGeometry(Id(p.Main)), tool = SettledGeometry(Id(p.Tool));
    QCOMPARE(main.MapState, QStringLiteral("IsViewable"));

    for (int round = 0; round < 2; ++round) {
        MinimizeFromOutside(p.Main, { &p.Tool });
        if (QTest::currentTestFailed())
            return;
        if (round == 0)
            SaveScreenshot(QStringLiteral("minimized"));
        Xdotool({ restoreCommand, Id(p.Main) });
        CheckRestored(p.Main, main, { &p.Tool }, { tool });
        if (QTest::currentTestFailed())
            return;
    }
    SaveScreenshot(QStringLiteral("restored"));
}

void TestAnimWndX11::openDialogSurvivesMinimizeAndRestore()
{
    TProgram p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.Main));
    QDialog dialog(&p.Main);
    dialog.setWindowTitle(QStringLiteral("Dialog"));
    dialog.resize(260, 120);
    bool acceptedAfterScenario = false;
    QTimer::singleShot(0, &dialog, [&] {
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTRY_COMPARE(WmState(dialog), QStringLiteral("Normal"));
            const TXGeometry main = SettledGeometry(Id(p.Main)), tool = SettledGeometry(Id(p.Tool)),
                             box = SettledGeometry(Id(dialog));
            MinimizeFromOutside(p.Main, { &p.Tool, &dialog });
            if (QTest::currentTestFailed())
                return;
            Xdotool({ QStringLiteral("windowactivate"), Id(p.Main) });
            CheckRestored(p.Main, main, { &p.Tool, &dialog }, { tool, box });
        }();
        // Accept from a later turn of the dialog's own loop: had hiding the dialog ended that
        // loop, exec() returns before this runs.
        QTimer::singleShot(50, &dialog, [&] {
            acceptedAfterScenario = dialog.isVisible();
            dialog.accept();
        });
    });
    const int result = dialog.exec();
    QVERIFY(acceptedAfterScenario);
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestAnimWndX11::programMinimizesAndRestoresAtItsPlace()
{
    desktop::TConfigHome home;
    desktop::TProgram app(home);
    QString why;
    QVERIFY2(app.Start(&why), qPrintable(why));
    const QString id = app.MainId();
    QTRY_COMPARE(WmState(id), QStringLiteral("Normal"));
    const TXGeometry before = SettledGeometry(id);
    QCOMPARE(before.MapState, QStringLiteral("IsViewable"));

    Xdotool({ QStringLiteral("windowminimize"), id });
    QTRY_COMPARE(WmState(id), QStringLiteral("Iconic"));
    QVERIFY(HasNetWmState(id, QStringLiteral("_NET_WM_STATE_HIDDEN")));
    Xdotool({ QStringLiteral("windowactivate"), id });
    QTRY_COMPARE(WmState(id), QStringLiteral("Normal"));
    QTRY_COMPARE(XGeometry(id).MapState, QStringLiteral("IsViewable"));
    QVERIFY(!HasNetWmState(id, QStringLiteral("_NET_WM_STATE_HIDDEN")));
    QTRY_COMPARE(XGeometry(id).Rect, before.Rect); // after the window manager's own animation
    QVERIFY2(app.Running(), qPrintable(app.WithOutput(QStringLiteral("the program ended"))));
}

QTEST_MAIN(TestAnimWndX11)
#include "animwnd_x11.moc"
