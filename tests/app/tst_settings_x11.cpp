// The real program in a real X window with a window manager's frame: the placement it saves on
// exit is the outer frame it showed, and it neither grows nor creeps from one start to the next.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000))
        tool.kill();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The program's main window (its title is the application title), or 0.
QString FindWindow(qint64 pid)
{
    const QStringList ids = Run(u"xdotool"_s,
        { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid), u"--name"_s, u"^Lumiweft$"_s })
                                .split(u'\n', Qt::SkipEmptyParts);
    return ids.isEmpty() ? QString() : ids.last();
}

// The outer frame as the window manager shows it: the window's own area grown by the frame
// extents the window manager announces.
QRect FrameOf(const QString &window)
{
    const QString info = Run(u"xwininfo"_s, { u"-id"_s, window });
    auto number = [&](const QString &label) {
        const QRegularExpression line(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s);
        return line.match(info).captured(1).toInt();
    };
    const QRect client(number(u"Absolute upper-left X"_s), number(u"Absolute upper-left Y"_s),
        number(u"Width"_s), number(u"Height"_s));
    const QString extents = Run(u"xprop"_s, { u"-id"_s, window, u"_NET_FRAME_EXTENTS"_s });
    const QRegularExpressionMatch m
        = QRegularExpression(u"=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"_s).match(extents);
    if (!m.hasMatch())
        return client;
    return client.adjusted(
        -m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

} // namespace

class TestSettingsX11 : public QObject {
    Q_OBJECT

    QTemporaryDir FHome;
    QString IniPath() const { return FHome.filePath(u"Quillmere/Lumiweft.ini"_s); }
    QRect StoredPlace() const
    {
        QSettings ini(IniPath(), QSettings::IniFormat);
        ini.beginGroup(u"SETTINGS"_s);
        return QRect(ini.value(u"LEFT"_s).toInt(), ini.value(u"TOP"_s).toInt(), ini.value(u"WIDTH"_s).toInt(),
            ini.value(u"HEIGHT"_s).toInt());
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (run under tests/x11/with-x)");
        for (const char *tool : { "xdotool", "xwininfo", "xprop" })
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("xdotool, xwininfo and xprop are needed");
        QVERIFY(FHome.isValid());
    }

    void placementSurvivesRestarts()
    {
        const QString program = qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/app/lumiweft"_s;
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QDir().mkpath(QFileInfo(IniPath()).absolutePath());
        {
            QFile ini(IniPath());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[SETTINGS]\nSAVEONEXIT=1\nNOSHOW=1\nLEFT=150\nTOP=120\nWIDTH=640\nHEIGHT=240\n");
        }
        const QRect wanted(150, 120, 640, 240);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, FHome.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);

        for (int round = 0; round < 10; ++round) {
            QProcess lumiweft;
            lumiweft.setProcessEnvironment(environment);
            lumiweft.start(program, {});
            QVERIFY(lumiweft.waitForStarted());
            QString window;
            QTRY_VERIFY_WITH_TIMEOUT(!(window = FindWindow(lumiweft.processId())).isEmpty(), 15000);
            // The frame arrives after the window is mapped; the outer frame must settle on the
            // stored one.
            QTRY_COMPARE_WITH_TIMEOUT(FrameOf(window), wanted, 5000);

            Run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, window });
            QTRY_COMPARE_WITH_TIMEOUT(Run(u"xdotool"_s, { u"getactivewindow"_s }).trimmed(), window, 5000);
            Run(u"xdotool"_s, { u"key"_s, u"--clearmodifiers"_s, u"ctrl+x"_s }); // Exit
            if (!lumiweft.waitForFinished(10000)) {
                lumiweft.kill();
                lumiweft.waitForFinished();
                QFAIL("the program did not end on Exit");
            }
            QCOMPARE(lumiweft.exitCode(), 0);
            QCOMPARE(StoredPlace(), wanted);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsX11)
#include "tst_settings_x11.moc"
