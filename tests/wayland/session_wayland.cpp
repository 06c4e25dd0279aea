// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program as a client of a real Wayland compositor (sway, headless), driven and read from
// outside as the X tests do it through the X server: swaymsg for the windows, a virtual
// keyboard (wtype) for keys into the focused window, wl-paste for the clipboard, grim for the
// screen. It opens at its stored size with no box beside it, the preview shows the colours that
// are copied, Ctrl+C offers the HTML byte for byte as lumiweft-export gives it, hiding and
// showing the window (the compositor's minimize) leaves it working, and the settings saved on
// exit come back at the next start.
//
// A Wayland client can neither place its window nor learn where it is: the stored LEFT and TOP
// are kept as they were loaded and written back unchanged, for the next session on X.
#include "tests/support/desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

const QRgb Black = qRgb(0, 0, 0);

// A window of the program as the compositor has it: the absolute rectangle of its surface.
struct TSurface {
    qint64 id = 0;
    QString name;
    QRect rect;
    bool focused = false;
    bool visible = false;
};

QRect RectOf(const QJsonObject &object)
{
    return QRect(object[u"x"_s].toInt(), object[u"y"_s].toInt(), object[u"width"_s].toInt(),
        object[u"height"_s].toInt());
}

void CollectWindows(const QJsonObject &node, qint64 pid, QList<TSurface> &found)
{
    if (node[u"pid"_s].toInteger() == pid) {
        const QRect outer = RectOf(node[u"rect"_s].toObject());
        const QRect inner = RectOf(node[u"window_rect"_s].toObject());
        found.append({ node[u"id"_s].toInteger(), node[u"name"_s].toString(),
            inner.translated(outer.topLeft()), node[u"focused"_s].toBool(), node[u"visible"_s].toBool() });
    }
    for (const char *children : { "nodes", "floating_nodes" })
        for (const QJsonValue child : node[QLatin1String(children)].toArray())
            CollectWindows(child.toObject(), pid, found);
}

QList<TSurface> WindowsOf(qint64 pid)
{
    const TToolResult tree = RunTool(u"swaymsg"_s, { u"-t"_s, u"get_tree"_s, u"-r"_s });
    QList<TSurface> found;
    CollectWindows(QJsonDocument::fromJson(tree.out).object(), pid, found);
    return found;
}

bool Sway(const QString &command)
{
    const TToolResult run = RunTool(u"swaymsg"_s, { command });
    return run.finished && run.exitCode == 0;
}

// Keys through the seat's virtual keyboard into the focused window, as a person types them.
void Keys(const QStringList &arguments)
{
    RunTool(u"wtype"_s, arguments);
}

void Ctrl(const QString &key)
{
    Keys({ u"-M"_s, u"ctrl"_s, key, u"-m"_s, u"ctrl"_s });
}

QSet<QString> OfferedTypes()
{
    const TToolResult run = RunTool(u"wl-paste"_s, { u"--list-types"_s });
    if (!run.finished || run.exitCode != 0)
        return {};
    const QStringList types = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    return QSet<QString>(types.cbegin(), types.cend());
}

QByteArray Pasted(const QString &type)
{
    return RunTool(u"wl-paste"_s, { u"--no-newline"_s, u"--type"_s, type }).out;
}

QImage Screen()
{
    return QImage::fromData(RunTool(u"grim"_s, { u"-t"_s, u"png"_s, u"-"_s }).out)
        .convertToFormat(QImage::Format_RGB32);
}

// The program, started as a person starts it from a Wayland session.
class TClient {
public:
    explicit TClient(const TConfigHome &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, home.Path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
        // Qt's Wayland plugin never frees the clipboard's data source, and with it the copied
        // texts, when the program exits; the same code paths are checked for leaks on X. Every
        // other report of the sanitizers still ends the program with a failure.
        if (const QString asan = environment.value(u"ASAN_OPTIONS"_s); !asan.isEmpty())
            environment.insert(u"ASAN_OPTIONS"_s, asan + u":detect_leaks=0"_s);
        FProcess.setProcessEnvironment(environment);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~TClient()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }

    // Starts the program and waits until its one window is mapped and has the keyboard focus.
    bool Start(QString *why)
    {
        FProcess.start(ProgramPath(), {});
        if (!FProcess.waitForStarted(10'000)) {
            *why = u"the program did not start: "_s + FProcess.errorString();
            return false;
        }
        if (!WaitUntil([this] { return Main().focused; }, 20'000 * Slowdown)) {
            *why = With(u"no focused window of the program came"_s);
            return false;
        }
        return true;
    }

    TSurface Main() const
    {
        const QList<TSurface> windows = WindowsOf(FProcess.processId());
        return windows.isEmpty() ? TSurface() : windows.first();
    }
    QList<TSurface> Windows() const { return WindowsOf(FProcess.processId()); }
    bool Running() const { return FProcess.state() == QProcess::Running; }
    QString Criteria() const { return u"[pid=%1]"_s.arg(FProcess.processId()); }

    // Waits for the end after Ctrl+X; true when the program ended by itself with status 0.
    bool Exit(QString *why)
    {
        Ctrl(u"x"_s);
        if (!WaitUntil([this] { return FProcess.state() == QProcess::NotRunning; }, 15'000 * Slowdown)) {
            *why = With(u"the program did not end after Ctrl+X"_s);
            return false;
        }
        if (FProcess.exitStatus() != QProcess::NormalExit || FProcess.exitCode() != 0) {
            *why = With(u"the program ended with status %1"_s.arg(FProcess.exitCode()));
            return false;
        }
        return true;
    }

    QString With(const QString &what)
    {
        FOutput += FProcess.readAll();
        return what + u"\nprogram output:\n"_s + QString::fromUtf8(FOutput);
    }

private:
    QProcess FProcess;
    QByteArray FOutput;
};

QString Stored(const TConfigHome &home, const QString &name)
{
    return home.Value(u"SETTINGS"_s, name).value_or(u"(missing)"_s);
}

// The colours of the characters on screen against those of the fragment, neighbours merged.
bool PreviewShows(const QByteArray &fragment, const QRect &client, QString *seen)
{
    QList<QRgb> expected;
    for (QRgb colour : FragmentColours(fragment))
        if (expected.isEmpty() || expected.last() != colour)
            expected.append(colour);
    QImage screen;
    QList<QRgb> colours;
    const bool same = WaitUntil(
        [&] {
            screen = Screen();
            const QRect band = PreviewBand(screen, client, Black);
            colours = band.isEmpty() ? QList<QRgb>() : ColoursOnScreen(screen, band, Black);
            return colours == expected;
        },
        5000 * Slowdown);
    SaveArtifact(screen, u"session_wayland_preview"_s, client);
    *seen = u"on screen: %1\ncopied:    %2"_s.arg(Describe(colours), Describe(expected));
    return same;
}

// What the program offers under its own types and those Qt derives from plain text.
const QSet<QString> kOurs { u"text/plain"_s, u"text/html"_s, u"HTML Format"_s };
const QSet<QString> kDerived { u"text/plain;charset=utf-8"_s };

const QStringList kColours { u"--color1"_s, u"#E01818"_s, u"--color2"_s, u"#18C018"_s, u"--color3"_s,
    u"#1818E0"_s, u"--color4"_s, u"#E0C018"_s };

} // namespace

class TestSessionWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("SWAYSOCK"))
            QSKIP("no Wayland compositor (run under tests/wayland/with-wayland)");
        for (const char *tool : { "swaymsg", "wtype", "wl-paste", "grim" })
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
        QVERIFY2(QFile::exists(ProgramPath()), qPrintable(ProgramPath()));
    }

    void session()
    {
        TConfigHome home;
        // Placed by the last session on X; a big bold font, so that the strokes have fully
        // covered pixels.
        QByteArray ini = "[SETTINGS]\nSAVEONEXIT=1\nNOSHOW=1\nLEFT=150\nTOP=120\nWIDTH=640\nHEIGHT=260\n"
                         "FONTSIZE=28\nFONTBOLD=1\nTEXT=Hi\n";
        for (int i = 0; i < 4; ++i)
            ini += "COLOR" + QByteArray::number(i + 1) + "="
                + QByteArray::number(TColorOf(QColor(kColours.at(2 * i + 1)).rgb())) + "\n";
        home.WriteIni(ini);
        const QStringList tool = QStringList { u"--text"_s, u"Hi"_s } + kColours;

        QString why;
        {
            TClient program(home);
            QVERIFY2(program.Start(&why), qPrintable(why));
            const TSurface window = program.Main();
            QCOMPARE(window.name, u"Lumiweft"_s);
            QCOMPARE(window.rect.size(), QSize(640, 260));
            // Nothing else opened: no error box about the placement it could not apply.
            QCOMPARE(program.Windows().size(), 1);

            QVERIFY2(PreviewShows(ExportFragment(tool), window.rect, &why), qPrintable(why));

            // Ctrl+C with the text box focused: the menu's command, set with the key's serial.
            Ctrl(u"c"_s);
            QVERIFY2(WaitUntil([] { return OfferedTypes().contains(u"HTML Format"_s); }, 10'000 * Slowdown),
                qPrintable(program.With(u"nothing came on the clipboard after Ctrl+C"_s)));
            const QSet<QString> types = OfferedTypes();
            QVERIFY2((types - kOurs - kDerived).isEmpty(),
                qPrintable(u"unexpected types: "_s
                    + QStringList((types - kOurs - kDerived).values()).join(u", "_s)));
            QVERIFY((kOurs - types).isEmpty());
            const QByteArray fragment = ExportFragment(tool);
            QCOMPARE(Pasted(u"text/plain"_s), fragment);
            QCOMPARE(Pasted(u"text/plain;charset=utf-8"_s), fragment);
            QCOMPARE(Pasted(u"text/html"_s), "<meta charset=\"utf-8\">" + fragment);
            QCOMPARE(Pasted(u"HTML Format"_s), ExportFragment(tool + QStringList { u"--document"_s }));

            // The compositor's minimize: the window leaves the screen (sway's scratchpad; a
            // Wayland client is not told) and comes back; the program goes on as before.
            QVERIFY(Sway(program.Criteria() + u" move scratchpad"_s));
            QVERIFY(WaitUntil([&] { return !program.Main().visible; }));
            QVERIFY(program.Running());
            QVERIFY(Sway(program.Criteria() + u" scratchpad show"_s));
            QVERIFY2(WaitUntil([&] { return program.Main().visible && program.Main().focused; }),
                qPrintable(program.With(u"the window did not come back focused"_s)));
            Keys({ u"-k"_s, u"End"_s });
            Keys({ u"ok"_s });
            Ctrl(u"c"_s);
            const QByteArray typed = ExportFragment(QStringList { u"--text"_s, u"Hiok"_s } + kColours);
            QVERIFY2(WaitUntil([&] { return Pasted(u"text/plain"_s) == typed; }, 10'000 * Slowdown),
                qPrintable(program.With(u"after hiding and showing, typing and Ctrl+C gave "_s
                    + QString::fromUtf8(Pasted(u"text/plain"_s)))));
            QCOMPARE(program.Windows().size(), 1);

            // A new size from the compositor, then Exit: saved on exit.
            QVERIFY(Sway(program.Criteria() + u" resize set width 700 px height 300 px"_s));
            QVERIFY(WaitUntil([&] { return program.Main().rect.width() > 640; }));
            const QSize resized = program.Main().rect.size();
            QVERIFY2(program.Exit(&why), qPrintable(why));
            QCOMPARE(Stored(home, u"WIDTH"_s), QString::number(resized.width()));
            QCOMPARE(Stored(home, u"HEIGHT"_s), QString::number(resized.height()));
            QCOMPARE(Stored(home, u"TEXT"_s), u"Hiok"_s);
            QCOMPARE(Stored(home, u"LEFT"_s), u"150"_s);
            QCOMPARE(Stored(home, u"TOP"_s), u"120"_s);
        }

        // The next start comes back as saved.
        TClient again(home);
        QVERIFY2(again.Start(&why), qPrintable(why));
        QTRY_COMPARE_WITH_TIMEOUT(again.Main().rect.size(),
            QSize(Stored(home, u"WIDTH"_s).toInt(), Stored(home, u"HEIGHT"_s).toInt()), 5000);
        Ctrl(u"c"_s);
        const QByteArray typed = ExportFragment(QStringList { u"--text"_s, u"Hiok"_s } + kColours);
        QVERIFY2(WaitUntil([&] { return Pasted(u"text/plain"_s) == typed; }, 10'000 * Slowdown),
            qPrintable(again.With(u"the saved text did not come back"_s)));
        QVERIFY2(again.Exit(&why), qPrintable(why));
        QCOMPARE(Stored(home, u"LEFT"_s), u"150"_s);
        QCOMPARE(Stored(home, u"TOP"_s), u"120"_s);
    }
};

QTEST_GUILESS_MAIN(TestSessionWayland)
#include "session_wayland.moc"
