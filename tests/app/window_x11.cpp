// The program's window on a real X server with a window manager, driven and read from outside:
// it opens titled "Lumiweft" at its design place and size, the window manager cannot shrink it
// below the minimum, every way of closing it passes through the close handler (which saves
// when "Save Settings on Exit" is on), and a saved placement comes back exactly.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
QString Program()
{
    return qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + QStringLiteral("/app/lumiweft");
}

QByteArray Run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

// The machine is shared and a sanitized program is several times slower: waits for the program
// itself (start, close, exit) are this much longer there.
#ifdef LUMIWEFT_SANITIZED
constexpr int Slowdown = 3;
#else
constexpr int Slowdown = 1;
#endif

// Polls condition until it holds or timeoutMs have passed on the clock (however long each
// check takes), serving events meanwhile; true when it held.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

int Field(const QByteArray &text, const char *label)
{
    const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
    return pattern.match(QString::fromUtf8(text)).captured(1).toInt();
}

// One run of the program with a settings folder of its own.
class TProgram {
public:
    explicit TProgram(const QString &configHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        FProcess.setProcessEnvironment(environment);
        // stderr is kept for the messages of a failed check; reading it as the program runs (the
        // waits serve events) keeps a long report from blocking the program on a full pipe.
        FProcess.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        FProcess.start(Program(), {});
    }
    ~TProgram()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    // The main window's X id, once it is on the screen and framed by the window manager.
    QString Window()
    {
        if (!FWindow.isEmpty())
            return FWindow;
        WaitUntil([this] {
            const QList<QByteArray> found = Run(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(FProcess.processId()), QStringLiteral("--name"),
                    QStringLiteral("^Lumiweft$") })
                                                .split('\n');
            FWindow = QString::fromLatin1(found.value(0).trimmed());
            return !FWindow.isEmpty() && !Extents().isNull();
        });
        return FWindow;
    }

    // Left, right, top, bottom of the frame around the window.
    QMargins Extents() const
    {
        const QByteArray text = Run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), FWindow, QStringLiteral("_NET_FRAME_EXTENTS") });
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                  .match(QString::fromUtf8(text));
        if (!m.hasMatch())
            return {};
        return QMargins(
            m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
    }

    // The outer frame on the screen.
    QRect Frame() const
    {
        const QByteArray info = Run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), FWindow });
        const QRect client(Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
            Field(info, "Width"), Field(info, "Height"));
        return client.marginsAdded(Extents());
    }

    QString Title() const
    {
        return QString::fromUtf8(
            Run(QStringLiteral("xdotool"), { QStringLiteral("getwindowname"), FWindow }).trimmed());
    }

    void Xdotool(QStringList arguments) const { Run(QStringLiteral("xdotool"), arguments); }

    // Once the window shows at frame, framed, and holds the input focus: a key sent before the
    // window manager has made it active would close nothing, and one sent while the window
    // still moves into place might go elsewhere. Empty when ready, otherwise what is missing.
    QString WaitUntilReady(const QRect &frame)
    {
        if (Window().isEmpty())
            return Failure(QStringLiteral("no framed main window titled \"Lumiweft\" was shown"));
        if (!WaitUntil([&] { return Frame() == frame; }, 5000 * Slowdown))
            return Failure(QStringLiteral("the window did not settle at its frame %1, it is at %2")
                               .arg(Describe(frame), Describe(Frame())));
        Xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), FWindow });
        const bool focused = WaitUntil([&] {
            return Run(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") }).trimmed()
                == FWindow.toLatin1()
                && Run(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }).trimmed()
                == FWindow.toLatin1();
        });
        if (!focused)
            return Failure(QStringLiteral("the window manager did not make the window active"));
        return {};
    }

    // After a way of closing: the window goes away (the close reached the program, which
    // accepted it), then the program ends, by itself and with status 0. Empty when it did,
    // otherwise which of the three went wrong, with what the program printed on stderr.
    QString WaitUntilClosedAndEnded(const QString &way)
    {
        if (!WaitUntil(
                [&] { return FProcess.state() == QProcess::NotRunning || !Viewable(); }, 10000 * Slowdown))
            return Failure(
                QStringLiteral("the window is still open %1 s after %2: the close never reached it")
                    .arg(10 * Slowdown)
                    .arg(way));
        if (!WaitUntil([&] { return FProcess.state() == QProcess::NotRunning; }, 20000 * Slowdown))
            return Failure(QStringLiteral("the window closed after %1, but the program still runs %2 s later")
                               .arg(way)
                               .arg(20 * Slowdown));
        if (FProcess.exitStatus() != QProcess::NormalExit)
            return Failure(QStringLiteral("the program crashed after %1").arg(way));
        if (FProcess.exitCode() != 0)
            return Failure(QStringLiteral("the program ended with status %1 after %2")
                               .arg(FProcess.exitCode())
                               .arg(way));
        return {};
    }

private:
    bool Viewable() const
    {
        return Run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), FWindow }).contains("IsViewable");
    }
    static QString Describe(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    QString Failure(const QString &what)
    {
        QTest::qWait(0);
        FStderr += FProcess.readAllStandardError();
        return FStderr.isEmpty()
            ? what
            : what + QStringLiteral("; the program printed:\n") + QString::fromLocal8Bit(FStderr);
    }

    QProcess FProcess;
    QString FWindow;
    QByteArray FStderr;
};

QString IniPath(const QTemporaryDir &home)
{
    return home.filePath(QStringLiteral("Quillmere/Lumiweft.ini"));
}

void WriteIni(const QTemporaryDir &home, const QByteArray &contents)
{
    QDir().mkpath(home.filePath(QStringLiteral("Quillmere")));
    QFile file(IniPath(home));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QString Stored(const QTemporaryDir &home, const char *name)
{
    QSettings ini(IniPath(home), QSettings::IniFormat);
    return ini.value(QStringLiteral("SETTINGS/") + QLatin1String(name)).toString();
}
} // namespace

class TestWindowX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (run under tests/x11/with-x)");
        QVERIFY2(QFile::exists(Program()), qPrintable(Program()));
    }

    void opensAtItsDesignPlaceAndSize();
    void windowManagerKeepsTheSizeLimits();
    void everyWayOfClosingReachesTheCloseHandler_data();
    void everyWayOfClosingReachesTheCloseHandler();
    void savedPlacementComesBackExactly();
    void aboutBoxOpensAtItsPlaceAndOnlyOkClosesIt();
};

void TestWindowX11::opensAtItsDesignPlaceAndSize()
{
    QTemporaryDir home;
    TProgram program(home.path());
    QVERIFY(!program.Window().isEmpty());
    QCOMPARE(program.Title(), QStringLiteral("Lumiweft"));
    QVERIFY(WaitUntil([&] { return program.Frame() == QRect(206, 213, 512, 152); }, 5000));
    QCOMPARE(program.Frame(), QRect(206, 213, 512, 152));

    const QString artifacts = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (!artifacts.isEmpty()) {
        QTest::qWait(300); // let the first frame reach the screen
        QDir().mkpath(artifacts);
        Run(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), artifacts + QStringLiteral("/window.png") });
    }
}

void TestWindowX11::windowManagerKeepsTheSizeLimits()
{
    QTemporaryDir home;
    TProgram program(home.path());
    const QString window = program.Window();
    QVERIFY(!window.isEmpty());

    program.Xdotool({ QStringLiteral("windowsize"), window, QStringLiteral("100"), QStringLiteral("50") });
    QTest::qWait(300);
    QCOMPARE(program.Frame().size(), QSize(512, 152));

    program.Xdotool({ QStringLiteral("windowsize"), window, QStringLiteral("700"), QStringLiteral("300") });
    QVERIFY(WaitUntil([&] { return program.Frame().width() > 512; }, 3000));

    program.Xdotool({ QStringLiteral("windowsize"), window, QStringLiteral("3000"), QStringLiteral("3000") });
    QTest::qWait(300);
    const QRect frame = program.Frame();
    QVERIFY2(frame.width() <= 1280 && frame.height() <= 1024,
        qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void TestWindowX11::everyWayOfClosingReachesTheCloseHandler_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+F4") << QStringLiteral("alt+F4");
    QTest::newRow("Ctrl+X from the text box") << QStringLiteral("ctrl+x");
    QTest::newRow("the close box") << QStringLiteral("close box");
}

void TestWindowX11::everyWayOfClosingReachesTheCloseHandler()
{
    QFETCH(QString, way);
    QTemporaryDir home;
    WriteIni(home, "[SETTINGS]\nSAVEONEXIT=1\nTEXT=closing\n");
    TProgram program(home.path());
    const QString ready = program.WaitUntilReady(QRect(206, 213, 512, 152));
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    QVERIFY(Stored(home, "WIDTH").isEmpty());

    if (way == QLatin1String("close box")) {
        // The close button sits at the right end of the title bar.
        const QRect frame = program.Frame();
        const QMargins extents = program.Extents();
        program.Xdotool({ QStringLiteral("mousemove"), QString::number(frame.right() - extents.right() - 8),
            QString::number(frame.top() + extents.top() / 2) });
        program.Xdotool({ QStringLiteral("click"), QStringLiteral("1") });
    } else {
        program.Xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), way });
    }
    const QString closed = program.WaitUntilClosedAndEnded(way);
    QVERIFY2(closed.isEmpty(), qPrintable(closed));
    // The close handler saved, as "Save Settings on Exit" asks.
    QCOMPARE(Stored(home, "WIDTH"), QStringLiteral("512"));
    QCOMPARE(Stored(home, "TEXT"), QStringLiteral("closing"));
}

void TestWindowX11::savedPlacementComesBackExactly()
{
    QTemporaryDir home;
    WriteIni(home, "[SETTINGS]\nSAVEONEXIT=1\nLEFT=40\nTOP=60\nWIDTH=600\nHEIGHT=260\n");
    for (int start = 0; start < 2; ++start) {
        TProgram program(home.path());
        const QString ready = program.WaitUntilReady(QRect(40, 60, 600, 260));
        QVERIFY2(ready.isEmpty(), qPrintable(ready));
        if (start == 1) {
            // Maximized and restored by a double click on the title bar: back where it was.
            const QRect frame = program.Frame();
            program.Xdotool({ QStringLiteral("mousemove"), QString::number(frame.center().x()),
                QString::number(frame.top() + program.Extents().top() / 2) });
            program.Xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
            QVERIFY(WaitUntil([&] { return program.Frame().width() > 1200; }, 5000));
            const QRect maximized = program.Frame();
            program.Xdotool({ QStringLiteral("mousemove"), QString::number(maximized.center().x()),
                QString::number(maximized.top() + program.Extents().top() / 2) });
            program.Xdotool({ QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1") });
            QVERIFY(WaitUntil([&] { return program.Frame() == QRect(40, 60, 600, 260); }, 5000));
        }
        program.Xdotool(
            { QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+x") });
        const QString closed = program.WaitUntilClosedAndEnded(QStringLiteral("ctrl+x"));
        QVERIFY2(closed.isEmpty(), qPrintable(closed));
        QCOMPARE(Stored(home, "LEFT"), QStringLiteral("40"));
        QCOMPARE(Stored(home, "TOP"), QStringLiteral("60"));
        QCOMPARE(Stored(home, "WIDTH"), QStringLiteral("600"));
        QCOMPARE(Stored(home, "HEIGHT"), QStringLiteral("260"));
    }
}

void TestWindowX11::aboutBoxOpensAtItsPlaceAndOnlyOkClosesIt()
{
    QTemporaryDir home;
    WriteIni(home, "[SETTINGS]\nLEFT=700\nTOP=600\n");
    TProgram program(home.path());
    const QString ready = program.WaitUntilReady(QRect(700, 600, 512, 152));
    QVERIFY2(ready.isEmpty(), qPrintable(ready));
    program.Xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a") });

    QString about;
    auto aboutShown = [&] {
        about = QString::fromLatin1(Run(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^About$") })
                                        .split('\n')
                                        .value(0)
                                        .trimmed());
        return !about.isEmpty();
    };
    QVERIFY(WaitUntil(aboutShown, 5000));
    auto aboutFrame = [&] {
        const QByteArray info = Run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), about });
        const QByteArray extents = Run(
            QStringLiteral("xprop"), { QStringLiteral("-id"), about, QStringLiteral("_NET_FRAME_EXTENTS") });
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                  .match(QString::fromUtf8(extents));
        return QRect(Field(info, "Absolute upper-left X") - m.captured(1).toInt(),
            Field(info, "Absolute upper-left Y") - m.captured(3).toInt(), Field(info, "Width"),
            Field(info, "Height"));
    };
    // At its design place on the screen, whatever the place of the main window; client 295 x 214.
    QVERIFY(WaitUntil([&] { return aboutFrame() == QRect(300, 174, 295, 214); }, 3000));

    program.Xdotool({ QStringLiteral("key"), QStringLiteral("--window"), about, QStringLiteral("Escape") });
    QTest::qWait(300);
    QVERIFY2(aboutShown(), "Escape closed the About box");
    program.Xdotool({ QStringLiteral("key"), QStringLiteral("--window"), about, QStringLiteral("Return") });
    QVERIFY(WaitUntil([&] { return !aboutShown(); }, 3000));
}

QTEST_GUILESS_MAIN(TestWindowX11)
#include "window_x11.moc"
