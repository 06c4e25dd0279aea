// Minimize and restore of a real main window under a window manager, driven from outside with
// xdotool and read from outside with xprop and xwininfo: the window goes to the taskbar iconified
// (not withdrawn) with its floating tool window and an open dialog hidden, and comes back at its
// place and size with everything it had, the dialog still running.
#include "animwnd/AnimWnd.h"
#include "animwnd/main_window_animation.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace winapi;

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Id(const QWidget &widget)
{
    return QString::number(widget.winId());
}

// WM_STATE as the window manager sets it: "Normal", "Iconic", or "Withdrawn" when it is gone.
QString WmState(const QString &id)
{
    const QString out
        = Run(QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("WM_STATE") });
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("window state: (\\w+)")).match(out);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Withdrawn");
}

bool NetWmHidden(const QString &id)
{
    return Run(QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE") })
        .contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

struct TXGeometry {
    QRect Rect; // absolute position and size of the client window
    QString MapState; // IsViewable, IsUnMapped, IsUnviewable
};

TXGeometry XGeometry(const QString &id)
{
    const QString out = Run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id });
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
    return WmState(Id(widget));
}

bool NetWmHidden(const QWidget &widget)
{
    return NetWmHidden(Id(widget));
}

TXGeometry XGeometry(const QWidget &widget)
{
    return XGeometry(Id(widget));
}

// The geometry once the window manager and the program have stopped moving the window.
TXGeometry SettledGeometry(const QString &id)
{
    TXGeometry last = XGeometry(id);
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(150);
        const TXGeometry now = XGeometry(id);
        if (now.Rect == last.Rect && now.MapState == last.MapState)
            return now;
        last = now;
    }
    return last;
}

void Xdotool(const QStringList &arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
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
    const QString folder = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"),
            folder + QStringLiteral("/animwnd-") + name + QStringLiteral(".png") });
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
    QVERIFY2(!Run(QStringLiteral("xdotool"), { QStringLiteral("version") }).isEmpty(), "xdotool is missing");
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
    const QString program = qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + QStringLiteral("/app/lumiweft");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    QProcess app;
    app.start(program, {});
    QVERIFY(app.waitForStarted());
    auto stop = qScopeGuard([&app] {
        app.kill();
        app.waitForFinished();
    });
    QString id;
    QTRY_VERIFY((id = Run(QStringLiteral("xdotool"),
                     { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QStringLiteral("^Lumiweft$") })
                          .section(QLatin1Char('\n'), 0, 0)
                          .trimmed(),
        !id.isEmpty()));
    QTRY_COMPARE(WmState(id), QStringLiteral("Normal"));
    const TXGeometry before = SettledGeometry(id);
    QCOMPARE(before.MapState, QStringLiteral("IsViewable"));

    Xdotool({ QStringLiteral("windowminimize"), id });
    QTRY_COMPARE(WmState(id), QStringLiteral("Iconic"));
    QVERIFY(NetWmHidden(id));
    Xdotool({ QStringLiteral("windowactivate"), id });
    QTRY_COMPARE(WmState(id), QStringLiteral("Normal"));
    QTRY_COMPARE(XGeometry(id).MapState, QStringLiteral("IsViewable"));
    QVERIFY(!NetWmHidden(id));
    QTRY_COMPARE(XGeometry(id).Rect, before.Rect); // after the window manager's own animation
    QCOMPARE(app.state(), QProcess::Running);
}

QTEST_MAIN(TestAnimWndX11)
#include "animwnd_x11.moc"
