// Copy to clipboard through the real X clipboard: the program runs in its own window, Ctrl+C is
// typed into it with xdotool, and xclip reads what another program would paste. The clipboard
// offers text/plain, text/html and "HTML Format" (plus only the targets that Qt derives from
// plain text and the selection protocol's own), with the bytes that lumiweft-export gives.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString BuildDir()
{
    return qEnvironmentVariable("LUMIWEFT_BUILD_DIR");
}

struct Result {
    int ExitCode = -1;
    QByteArray Out;
};

Result Run(const QString &tool, const QStringList &arguments, int timeoutMs = 10'000)
{
    QProcess process;
    process.start(tool, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        process.readAllStandardOutput() };
}

bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10'000)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

QByteArray ReadClipboard(const QString &target)
{
    return Run(u"xclip"_s, { u"-selection"_s, u"clipboard"_s, u"-t"_s, target, u"-o"_s }).Out;
}

QSet<QString> Targets()
{
    QSet<QString> targets;
    for (const QByteArray &line : ReadClipboard(u"TARGETS"_s).split('\n'))
        if (!line.trimmed().isEmpty())
            targets.insert(QString::fromUtf8(line.trimmed()));
    return targets;
}

QByteArray Export(const QStringList &arguments)
{
    const Result result = Run(BuildDir() + u"/cli/lumiweft-export"_s, arguments);
    return result.ExitCode == 0 ? result.Out : QByteArray("(lumiweft-export failed)");
}

// The program with a settings folder of its own, its window found once it is mapped.
class TProgram {
public:
    explicit TProgram(const QString &configHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(BuildDir() + u"/app/lumiweft"_s, {});
    }
    ~TProgram()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }

    QString Window()
    {
        if (FWindow.isEmpty()) {
            const Result found = Run(u"xdotool"_s,
                { u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s,
                    QString::number(FProcess.processId()), u"--name"_s, u"^Lumiweft$"_s },
                20'000);
            FWindow = QString::fromLatin1(found.Out.split('\n').value(0).trimmed());
        }
        return FWindow;
    }

    // Gives the window the keyboard, as a click on it would, and types keys into it.
    void Keys(const QStringList &keys)
    {
        Run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, Window() });
        Run(u"xdotool"_s, QStringList { u"key"_s, u"--clearmodifiers"_s } + keys);
    }
    void Type(const QString &text)
    {
        Run(u"xdotool"_s, { u"windowactivate"_s, u"--sync"_s, Window() });
        Run(u"xdotool"_s, { u"type"_s, u"--clearmodifiers"_s, text });
    }

private:
    QProcess FProcess;
    QString FWindow;
};

void SaveScreen(const QString &name)
{
    const QString artifacts = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (artifacts.isEmpty())
        return;
    QDir().mkpath(artifacts);
    Run(u"import"_s, { u"-window"_s, u"root"_s, artifacts + u"/"_s + name });
}

const QSet<QString> kOurs { u"text/plain"_s, u"text/html"_s, u"HTML Format"_s };
const QSet<QString> kDerived { u"UTF8_STRING"_s, u"STRING"_s, u"TEXT"_s, u"TARGETS"_s, u"MULTIPLE"_s,
    u"TIMESTAMP"_s, u"SAVE_TARGETS"_s };

} // namespace

class TestClipboardX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (run under tests/x11/with-x)");
        QVERIFY(QFile::exists(BuildDir() + u"/app/lumiweft"_s));
        QVERIFY(QFile::exists(BuildDir() + u"/cli/lumiweft-export"_s));
    }

    void copy_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("first start, default text and colours")
            << false << QStringList { u"--text"_s, u"Welcome to the Lumiweft."_s };
        QTest::newRow("stored Unicode text, three colours, both options")
            << true
            << QStringList { u"--text"_s, u"Grüße 👍🏽 👨‍👩‍👧 🇩🇪 漢字 e\u0301!"_s,
                   u"--color1"_s, u"255"_s, u"--color2"_s, u"65535"_s, u"--color3"_s, u"16711935"_s,
                   u"--color4"_s, u"0"_s, u"--blend"_s, u"4"_s, u"--font-name"_s, u"Liberation Serif"_s,
                   u"--font-size"_s, u"24"_s, u"--bold"_s, u"--italic"_s, u"--include-font"_s,
                   u"--use-tag"_s };
    }
    void copy()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, arguments);

        QTemporaryDir home;
        if (stored) {
            // The same inputs as the arguments, in the settings file that the program loads.
            QSettings store(home.filePath(u"Quillmere/Lumiweft.ini"_s), QSettings::IniFormat);
            store.beginGroup(u"SETTINGS"_s);
            store.setValue(u"TEXT"_s, arguments.at(1));
            store.setValue(u"COLOR1"_s, u"255"_s);
            store.setValue(u"COLOR2"_s, u"65535"_s);
            store.setValue(u"COLOR3"_s, u"16711935"_s);
            store.setValue(u"COLOR4"_s, u"0"_s);
            store.setValue(u"LINK"_s, u"4"_s);
            store.setValue(u"FONTNAME"_s, u"Liberation Serif"_s);
            store.setValue(u"FONTSIZE"_s, u"24"_s);
            store.setValue(u"FONTBOLD"_s, u"1"_s);
            store.setValue(u"FONTITAL"_s, u"1"_s);
            store.setValue(u"INCLUDEFONT"_s, u"1"_s);
            store.setValue(u"LUMIWEFTTAG"_s, u"1"_s);
            store.endGroup();
            store.sync();
            QCOMPARE(store.status(), QSettings::NoError);
        }

        TProgram program(home.path());
        QVERIFY2(!program.Window().isEmpty(), "the main window did not appear");
        QVERIFY(Targets().isEmpty());

        // The text box has the focus at start; Ctrl+C is the menu's command, not the box's copy.
        program.Keys({ u"ctrl+c"_s });
        QVERIFY2(WaitUntil([] { return Targets().contains(u"HTML Format"_s); }), "nothing on the clipboard");
        SaveScreen(stored ? u"clipboard_x11_stored.png"_s : u"clipboard_x11_first.png"_s);

        const QSet<QString> targets = Targets();
        QVERIFY2((targets - kOurs - kDerived).isEmpty(),
            qPrintable(u"unexpected targets: "_s
                + QStringList((targets - kOurs - kDerived).values()).join(u", "_s)));
        QVERIFY((kOurs - targets).isEmpty());

        const QByteArray fragment = Export(arguments);
        QCOMPARE(ReadClipboard(u"text/plain"_s), fragment);
        QCOMPARE(ReadClipboard(u"UTF8_STRING"_s), fragment);
        QCOMPARE(ReadClipboard(u"text/html"_s), "<meta charset=\"utf-8\">" + fragment);
        QCOMPARE(ReadClipboard(u"HTML Format"_s), Export(arguments << u"--document"_s));
    }

    // Typing more and copying again leaves only the second result.
    void secondCopyReplacesTheFirst()
    {
        QTemporaryDir home;
        TProgram program(home.path());
        QVERIFY(!program.Window().isEmpty());
        program.Keys({ u"ctrl+c"_s });
        QVERIFY(WaitUntil([] { return Targets().contains(u"HTML Format"_s); }));
        const QByteArray first = ReadClipboard(u"text/plain"_s);

        program.Keys({ u"End"_s });
        program.Type(u"ok"_s);
        program.Keys({ u"ctrl+c"_s });
        const QByteArray second = Export({ u"--text"_s, u"Welcome to the Lumiweft.ok"_s });
        QVERIFY(WaitUntil([&] { return ReadClipboard(u"text/plain"_s) == second; }));
        QVERIFY(first != second);
        QCOMPARE(ReadClipboard(u"HTML Format"_s),
            Export({ u"--text"_s, u"Welcome to the Lumiweft.ok"_s, u"--document"_s }));
        QCOMPARE(ReadClipboard(u"text/html"_s), "<meta charset=\"utf-8\">" + second);
    }
};

QTEST_GUILESS_MAIN(TestClipboardX11)
#include "clipboard_x11.moc"
