// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/desktop.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace desktop {

// Drives a program on an X display from outside and reads back what it shows. Window queries,
// input, screenshots and clipboard reads go through RunTool, which runs one command-line tool to
// its end, while WaitUntil polls such queries until they hold or time runs out. TConfigHome
// supplies the settings folder that TProgram hands to the process it starts. WaitForMainWindow
// must have succeeded before the calls that act on the main window, because it stores the id they
// use. The functions at the end work on a screenshot alone and turn pixels into colours,
// rectangles and click positions.
TToolResult RunTool(
    const QString &program, const QStringList &arguments, const QByteArray &input, int timeoutMs)
{
    TToolResult result;
    QProcess process;
    process.start(program, arguments);
    // The same timeout is applied once to starting and once to finishing, so a call can last about
    // twice as long.
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Done even without input: a tool that reads its standard input to the end would otherwise
    // wait until the timeout.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    // A tool that overruns is killed and then waited for, so that its exit status is known below.
    // Finished stays false, and what it printed so far is still collected.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    // A crashed or killed tool has no usable exit code. It gets -1, so callers that only test for
    // 0 see a failure.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Tests the condition before the deadline, so it runs at least once even with a timeout of 0, and
// once more after the last pause. A slow condition can make the wait outlast the timeout.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Unlike a plain sleep, qWait processes events, which lets QProcess notice meanwhile that
        // the program has ended or printed something.
        QTest::qWait(50);
    }
    return true;
}

// Empty when the build folder is not set. MissingPrerequisite then reports the program as not
// built, since no file has an empty name.
QString ProgramPath()
{
    const QString build = qEnvironmentVariable("LUMIWEFT_BUILD_DIR");
    return build.isEmpty() ? QString() : build + QStringLiteral("/app/lumiweft");
}

QString ExportToolPath()
{
    const QString build = qEnvironmentVariable("LUMIWEFT_BUILD_DIR");
    return build.isEmpty() ? QString() : build + QStringLiteral("/cli/lumiweft-export");
}

// Returns the first obstacle found, or an empty string when the display, the tools and the program
// are there. The export tool is not among the things checked.
QString MissingPrerequisite()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("no X display (run under tests/x11/with-x)");
    for (const char *tool : { "xdotool", "xclip", "xwininfo", "xprop", "import" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
    if (!QFile::exists(ProgramPath()))
        return QStringLiteral("the program is not built (LUMIWEFT_BUILD_DIR=%1)")
            .arg(qEnvironmentVariable("LUMIWEFT_BUILD_DIR"));
    return {};
}

// On failure the error text takes the place of the fragment, so a test that compares the result
// shows the reason in its message.
QByteArray ExportFragment(const QStringList &arguments)
{
    const TToolResult run = RunTool(ExportToolPath(), arguments);
    if (!run.finished || run.exitCode != 0)
        return "lumiweft-export failed: " + run.err;
    return run.out;
}

// ---- Settings folder ---------------------------------------------------------------------------

TConfigHome::TConfigHome() = default;

// The program looks for its settings here because TProgram passes the parent folder as
// XDG_CONFIG_HOME. The folder need not exist until WriteIni or the program creates it.
QString TConfigHome::Folder() const
{
    return FDir.path() + QStringLiteral("/Quillmere");
}

QString TConfigHome::IniPath() const
{
    return Folder() + QStringLiteral("/Lumiweft.ini");
}

// The folder is made first because opening a QFile does not create missing directories. Truncating
// drops the previous contents, so the file holds just these bytes.
void TConfigHome::WriteIni(const QByteArray &contents) const
{
    QDir().mkpath(Folder());
    QFile file(IniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
}

// A missing file and an empty one both give an empty array.
QByteArray TConfigHome::ReadIni() const
{
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nullopt for a missing key, which keeps it apart from a key stored with an empty value.
std::optional<QString> TConfigHome::Value(const QString &section, const QString &name) const
{
    QSettings ini(IniPath(), QSettings::IniFormat);
    const QString key = section + QLatin1Char('/') + name;
    if (!ini.contains(key))
        return std::nullopt;
    return ini.value(key).toString();
}

QStringList TConfigHome::Keys(const QString &section) const
{
    QSettings ini(IniPath(), QSettings::IniFormat);
    ini.beginGroup(section);
    // Lists only the keys directly in the section, not those of nested groups.
    return ini.childKeys();
}

QStringList TConfigHome::FilesInFolder() const
{
    // Hidden files are included so that leftovers with a leading dot show up too, and sorting by
    // name gives a stable order to compare.
    return QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// ---- Windows, screen, input ----------------------------------------------------------------------

std::optional<TWindow> DescribeWindow(const QString &id)
{
    // An id whose window has gone makes xwininfo fail, which callers see as nullopt rather than as
    // an error.
    const TToolResult info = RunTool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id }, {}, 5000);
    if (info.exitCode != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(info.out);
    // Takes the first number after the label and a colon: "Width: 513" gives 513. A label that is
    // not found gives 0, because the empty capture converts to 0.
    auto number = [&](const QString &label) {
        const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(text).captured(1).toInt();
    };
    // A window that is unmapped, or has an unmapped ancestor, is treated like one that does not
    // exist. Minimised windows therefore usually count as gone.
    if (!text.contains(QStringLiteral("IsViewable")))
        return std::nullopt;
    TWindow window;
    window.id = id;
    window.rect = QRect(number(QStringLiteral("Absolute upper-left X")),
        number(QStringLiteral("Absolute upper-left Y")), number(QStringLiteral("Width")),
        number(QStringLiteral("Height")));
    window.name = QString::fromUtf8(
        RunTool(QStringLiteral("xdotool"), { QStringLiteral("getwindowname"), id }, {}, 5000).out.trimmed());
    const QString properties = QString::fromUtf8(RunTool(QStringLiteral("xprop"),
        { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE"),
            QStringLiteral("_NET_FRAME_EXTENTS") },
        {}, 5000)
                                                     .out);
    window.dialog = properties.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"));
    const QRegularExpressionMatch extents = QRegularExpression(
        QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
                                                .match(properties);
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom,
    // hence the swapped captures. "1, 2, 20, 3" becomes QMargins(1, 20, 2, 3). Without the
    // property the frame keeps its initial value.
    if (extents.hasMatch())
        window.frame = QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
            extents.captured(2).toInt(), extents.captured(4).toInt());
    return window;
}

QImage Screenshot()
{
    const TToolResult shot = RunTool(QStringLiteral("import"),
        { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }, {}, 15000);
    // If the capture fails there is no PNG to load and the image stays null, which SaveArtifact
    // checks for.
    QImage image;
    image.loadFromData(shot.out, "PNG");
    // With 32-bit RGB, pixel() returns alpha 255, so pixels compare equal to colours made by qRgb.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Does nothing unless LUMIWEFT_ARTIFACTS names a folder. An invalid rectangle means the whole
// image.
void SaveArtifact(const QImage &image, const QString &name, const QRect &rect)
{
    const QString folder = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (folder.isEmpty() || image.isNull())
        return;
    QDir().mkpath(folder);
    const QImage part = rect.isValid() ? image.copy(rect) : image;
    part.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Gives the id as the decimal text xdotool prints. The main window's id comes from xdotool too, so
// Activate can compare them as strings.
QString ActiveWindow()
{
    return QString::fromLatin1(
        RunTool(QStringLiteral("xdotool"), { QStringLiteral("getactivewindow") }, {}, 5000).out.trimmed());
}

QString FocusedWindow()
{
    return QString::fromLatin1(
        RunTool(QStringLiteral("xdotool"), { QStringLiteral("getwindowfocus") }, {}, 5000).out.trimmed());
}

// Without a WM_STATE property there is nothing to match, so a window that was never mapped, or no
// longer exists, counts as Withdrawn.
QString WmState(const QString &id)
{
    const QString out = QString::fromUtf8(
        RunTool(QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("WM_STATE") }, {}, 5000)
            .out);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("window state: (\\w+)")).match(out);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Withdrawn");
}

// This is a substring test on xprop's whole output, which repeats the property name. Pass a full
// state name such as _NET_WM_STATE_FULLSCREEN, since plain _NET_WM_STATE would match without any
// state set.
bool HasNetWmState(const QString &id, const QString &state)
{
    return QString::fromUtf8(RunTool(QStringLiteral("xprop"),
                                 { QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE") }, {}, 5000)
                                 .out)
        .contains(state);
}

// Blanks separate key strokes and a plus joins the keys of one stroke: "ctrl+a Delete" presses two
// strokes in turn.
void Key(const QString &keys)
{
    QStringList arguments { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40") };
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    RunTool(QStringLiteral("xdotool"), arguments);
}

// The text travels as one argument, so its blanks are typed instead of splitting it as in Key.
void Type(const QString &text)
{
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text });
}

// One xdotool run does the move, a pause of 0.1 s and the click, so the program can react to the
// pointer's arrival before the button goes down.
void Click(const QPoint &at, int button)
{
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
            QString::number(button) });
}

// Builds the gesture as one xdotool command line, so the button stays down from the first point to
// the last without a new process for each move.
void Drag(const QPoint &from, const QList<QPoint> &path)
{
    QStringList arguments { QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
        QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("mousedown"), QStringLiteral("1") };
    QPoint at = from;
    for (const QPoint &target : path) {
        // About one step for every 8 pixels of the longer axis, and at least one. A move of 20
        // pixels gives 20 / 8 = 2 steps of 10.
        const int steps = qMax(1, qMax(qAbs(target.x() - at.x()), qAbs(target.y() - at.y())) / 8);
        for (int step = 1; step <= steps; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target, with no
            // rounding error carried into the next leg.
            const QPoint p = at + (target - at) * step / steps;
            arguments += { QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                QStringLiteral("sleep"), QStringLiteral("0.02") };
        }
        at = target;
    }
    arguments
        += { QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"), QStringLiteral("1") };
    // The pauses add up, 0.02 s for every step, so long paths need this larger timeout.
    RunTool(QStringLiteral("xdotool"), arguments, {}, 30000);
}

// Returns the bytes as xclip delivers them, or nullopt when it fails or hangs, for instance when
// the clipboard's owner does not offer this target.
std::optional<QByteArray> Clipboard(const QString &target)
{
    const TToolResult read = RunTool(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
            QStringLiteral("-t"), target },
        {}, 5000);
    if (!read.finished || read.exitCode != 0)
        return std::nullopt;
    return read.out;
}

// TARGETS is the standard request for the list of formats the clipboard's owner offers. An
// unreadable clipboard gives an empty list.
QStringList ClipboardTargets()
{
    const std::optional<QByteArray> targets = Clipboard(QStringLiteral("TARGETS"));
    if (!targets)
        return {};
    return QString::fromUtf8(*targets).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {
// Puts a marker on the clipboard (xclip serves it from the background until someone else
// takes the clipboard over), so that a copy that follows can be told from what was there.
void PutMarkerOnClipboard(const QByteArray &marker)
{
    QProcess xclip;
    // The background xclip inherits these channels. With the null device it holds no output pipe
    // to this process open, which is why RunTool is not used here.
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i") });
    xclip.waitForStarted(5000);
    xclip.write(marker);
    xclip.closeWriteChannel();
    xclip.waitForFinished(5000);
    // Reading the marker back shows that xclip has taken over the clipboard before a copy follows.
    WaitUntil([&] { return Clipboard(QStringLiteral("UTF8_STRING")) == marker; }, 5000);
}
} // namespace

// ---- The program -------------------------------------------------------------------------------

TProgram::TProgram(const TConfigHome &home, const QStringList &extraEnvironment)
{
    // Starts from the test's own environment so that DISPLAY and the like reach the program. Extra
    // assignments come last and can override the two settings below.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
    // Forces X11 windows, which the X tools can find even if the session would make Qt choose
    // another platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &assignment : extraEnvironment) {
        // Splits at the first equals sign, so "A=b=c" sets A to "b=c". Entries must have the form
        // NAME=value.
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        environment.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    FProcess.setProcessEnvironment(environment);
    // Error output joins standard output, so Output sees both in one stream.
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
}

// Kills a program that a failed test left running and waits for it, so that it does not disturb
// the next test's windows.
TProgram::~TProgram()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

// The timeouts for windows and focus are scaled by Slowdown, which stretches them together for
// slow runs.
bool TProgram::Start(QString *why)
{
    return Launch(why) && WaitForMainWindow(why, 20000 * Slowdown);
}

bool TProgram::Launch(QString *why)
{
    FProcess.start(ProgramPath(), {});
    if (!FProcess.waitForStarted(10000)) {
        *why = QStringLiteral("the program did not start: ") + FProcess.errorString();
        return false;
    }
    return true;
}

bool TProgram::WaitForMainWindow(QString *why, int timeoutMs)
{
    // The main window: the program's shown window titled "Lumiweft" that is no dialog.
    const bool shown = WaitUntil(
        [&] {
            for (const TWindow &window : Windows())
                if (!window.dialog && window.name == QStringLiteral("Lumiweft")) {
                    FMainId = window.id;
                    return true;
                }
            // Also stops the wait when the process has ended. A true result therefore does not
            // prove that a window was found, and the id is checked as well.
            return !Running();
        },
        timeoutMs);
    if (!shown || FMainId.isEmpty()) {
        if (!Running()) {
            *why = WithOutput(QStringLiteral("the program ended (status %1) before showing its window")
                                  .arg(FProcess.exitCode()));
            return false;
        }
        // Listing what the program does show tells a start-up dialog in the way from a program
        // with no window.
        QStringList seen;
        for (const TWindow &window : Windows())
            seen << QStringLiteral("\"%1\"%2")
                        .arg(window.name, window.dialog ? QStringLiteral(" (dialog)") : QString());
        *why = WithOutput(
            QStringLiteral("no main window titled \"Lumiweft\" was shown in %1 s; the program shows %2")
                .arg(timeoutMs / 1000)
                .arg(seen.isEmpty() ? QStringLiteral("no window") : seen.join(QStringLiteral(", "))));
        return false;
    }
    // Ready for input once it has the focus.
    return Activate(why);
}

// Asks anew on each call. Windows that vanish between the search and their description, or are not
// viewable, drop out of the list.
QList<TWindow> TProgram::Windows() const
{
    QList<TWindow> windows;
    if (!Running())
        return windows;
    const TToolResult search = RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(Pid()) },
        {}, 5000);
    for (const QByteArray &line : search.out.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        if (const std::optional<TWindow> window = DescribeWindow(QString::fromLatin1(line.trimmed())))
            windows.append(*window);
    }
    return windows;
}

// Take the known ids before the action that should open a window, or a quick one is already among
// them and never counts as new. Accepts menus and other popups as well as dialogs.
std::optional<TWindow> TProgram::WaitForNewWindow(const QStringList &known, int timeoutMs) const
{
    std::optional<TWindow> found;
    WaitUntil(
        [&] {
            for (const TWindow &window : Windows())
                if (window.id != FMainId && !known.contains(window.id)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

// Works like WaitForNewWindow but accepts dialogs only, so a tooltip or menu that appears first is
// passed over. The main window needs no test by id, as it was chosen for not being a dialog.
std::optional<TWindow> TProgram::WaitForDialog(const QStringList &known, int timeoutMs) const
{
    std::optional<TWindow> found;
    WaitUntil(
        [&] {
            for (const TWindow &window : Windows())
                if (window.dialog && !known.contains(window.id)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

// Falls back to a default TWindow when the main window is closed or hidden, so callers can compare
// its geometry without a check.
TWindow TProgram::Main() const
{
    return DescribeWindow(FMainId).value_or(TWindow {});
}

// The window manager's active window and the X input focus are separate, and typed keys follow the
// focus, so both are requested and both are verified. The reason may be null here, whereas the
// other methods write through it unchecked.
bool TProgram::Activate(QString *why) const
{
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), FMainId }, {}, 5000);
    RunTool(QStringLiteral("xdotool"), { QStringLiteral("windowfocus"), QStringLiteral("--sync"), FMainId },
        {}, 5000);
    if (WaitUntil([&] { return ActiveWindow() == FMainId && FocusedWindow() == FMainId; }, 5000 * Slowdown))
        return true;
    if (why)
        *why = QStringLiteral("the main window did not become active with the focus (active: %1, focus: %2)")
                   .arg(ActiveWindow(), FocusedWindow());
    return false;
}

// Waits for the position and size first, then for the focus, so that screen coordinates taken
// afterwards refer to a settled window.
bool TProgram::WaitUntilReady(const QRect &outer, QString *why)
{
    auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!WaitUntil([&] { return Main().Outer() == outer; }, 5000 * Slowdown)) {
        *why = WithOutput(QStringLiteral("the main window did not settle at %1; it stands at %2")
                              .arg(text(outer), text(Main().Outer())));
        return false;
    }
    // Activate gives only its own reason, so the program's output is added here.
    if (!Activate(why)) {
        *why = WithOutput(*why);
        return false;
    }
    return true;
}

// Waits in two stages so that the message tells a close request that never arrived from a program
// that hangs while shutting down. Success also requires a normal exit with status 0.
bool TProgram::WaitForEnd(const QString &after, QString *why)
{
    const int closeSeconds = 10 * Slowdown;
    const int exitSeconds = 20 * Slowdown;
    // Either sign will do: a program that ends at once may never be seen running without its
    // window.
    if (!WaitUntil([&] { return !Running() || !DescribeWindow(FMainId); }, closeSeconds * 1000)) {
        *why = WithOutput(
            QStringLiteral("the main window is still open %1 s after %2: the close did not reach it")
                .arg(closeSeconds)
                .arg(after));
        return false;
    }
    if (!WaitUntil([&] { return !Running(); }, exitSeconds * 1000)) {
        *why = WithOutput(
            QStringLiteral("the main window closed after %1, but the program still runs %2 s later")
                .arg(after)
                .arg(exitSeconds));
        return false;
    }
    // Checked before the exit code, which means nothing after a crash.
    if (FProcess.exitStatus() != QProcess::NormalExit) {
        *why = WithOutput(QStringLiteral("the program crashed after %1").arg(after));
        return false;
    }
    if (FProcess.exitCode() != 0) {
        *why = WithOutput(
            QStringLiteral("the program ended with status %1 after %2").arg(FProcess.exitCode()).arg(after));
        return false;
    }
    return true;
}

bool TProgram::WaitForExit(int timeoutMs)
{
    // The state is tested first because waitForFinished returns false for a process that has
    // already ended.
    return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(timeoutMs);
}

// Meaningful only after a successful Launch: a QProcess that was never started also reports
// NotRunning, a normal exit and code 0.
bool TProgram::ExitedCleanly() const
{
    return FProcess.state() == QProcess::NotRunning && FProcess.exitStatus() == QProcess::NormalExit
        && FProcess.exitCode() == 0;
}

bool TProgram::Running() const
{
    return FProcess.state() == QProcess::Running;
}

// Reading empties the QProcess buffer, so the text is gathered in a member and repeated calls
// still return the output from the start.
QByteArray TProgram::Output()
{
    FOutput += FProcess.readAll();
    return FOutput;
}

QString TProgram::WithOutput(const QString &what)
{
    const QByteArray output = Output();
    if (output.isEmpty())
        return what + QStringLiteral(" (the program printed nothing)");
    // Qt Test cuts the message of a failed check at 1024 bytes: the whole output goes to the
    // log, and the message keeps its end, where a sanitizer's report has its summary.
    qWarning().noquote() << QStringLiteral("the program printed:\n") + QString::fromLocal8Bit(output);
    // Of 2000 characters the message keeps the last 600, while 400 would appear whole. That leaves
    // room for the failure text in front.
    constexpr qsizetype kept = 600;
    const QString text = QString::fromLocal8Bit(output);
    return what + QStringLiteral("; the program printed")
        + (text.size() > kept
                ? QStringLiteral(" (the end; all of it is logged above):\n...") + text.right(kept)
                : QStringLiteral(":\n") + text);
}

// Detects the copy by the clipboard changing from a known text. A caller that passes the current
// text gets no marker, and the copy must then differ from it, or the wait runs out and nullopt is
// returned.
std::optional<QByteArray> TProgram::CopyToClipboard(const std::optional<QByteArray> &onClipboard)
{
    // The keys reach the program after Key() returns: a marker put on the clipboard now could be
    // what an earlier paste reads.
    const QByteArray marker = onClipboard ? *onClipboard : QByteArray("desktop-clipboard-marker");
    if (!onClipboard)
        PutMarkerOnClipboard(marker);
    Key(QStringLiteral("ctrl+c"));
    std::optional<QByteArray> text;
    WaitUntil(
        [&] {
            text = Clipboard(QStringLiteral("text/plain"));
            return text && *text != marker;
        },
        5000);
    // Tested again because the wait may have ended by timeout, with the old text or nothing as the
    // last reading.
    if (!text || *text == marker)
        return std::nullopt;
    return text;
}

// ---- Reading the screen --------------------------------------------------------------------------

QRgb RgbOf(quint32 tcolor)
{
    // Red sits in the lowest byte of a TColor: 0x00ABCDEF has red EF, green CD and blue AB, which
    // is #EFCDAB. The top byte is dropped and the result is opaque.
    return qRgb(int(tcolor & 0xFF), int((tcolor >> 8) & 0xFF), int((tcolor >> 16) & 0xFF));
}

quint32 TColorOf(QRgb rgb)
{
    return quint32(qRed(rgb)) | (quint32(qGreen(rgb)) << 8) | (quint32(qBlue(rgb)) << 16);
}

// Returns the colours in text order, repeats included. The pattern wants upper-case hex digits,
// and its lazy middle part stops at the first closing tag.
QList<QRgb> FragmentColours(const QByteArray &fragment)
{
    QList<QRgb> colours;
    static const QRegularExpression element(QStringLiteral("<FONT COLOR=\"#([0-9A-F]{6})\">(.*?)</FONT>"));
    auto matches = element.globalMatch(QString::fromUtf8(fragment));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // An element without text puts nothing on the screen, so it has no counterpart there.
        if (match.captured(2).isEmpty())
            continue;
        // Opaque alpha is added so that the value equals a screenshot pixel of that colour.
        colours.append(0xFF000000u | match.captured(1).toUInt(nullptr, 16));
    }
    return colours;
}

QRect PreviewBand(const QImage &screen, const QRect &client, QRgb background)
{
    // The longest run of rows whose few outermost pixels on both sides are the background.
    auto isBackgroundRow = [&](int y) {
        for (int dx = 1; dx <= 3; ++dx)
            if (screen.pixel(client.left() + dx, y) != background
                || screen.pixel(client.right() - dx, y) != background)
                return false;
        return true;
    };
    int bestTop = -1, bestHeight = 0;
    for (int y = client.top(); y <= client.bottom(); ++y) {
        if (!isBackgroundRow(y))
            continue;
        int end = y;
        while (end + 1 <= client.bottom() && isBackgroundRow(end + 1))
            ++end;
        // The strict comparison keeps the topmost of equally tall runs. Rows 20 to 29 count as 29
        // - 20 + 1 = 10 and beat rows 10 to 14 with 5.
        if (end - y + 1 > bestHeight) {
            bestTop = y;
            bestHeight = end - y + 1;
        }
        // Continues after this run, as its remaining rows could only start shorter ones.
        y = end;
    }
    if (bestTop < 0)
        return {};
    return QRect(client.left(), bestTop, client.width(), bestHeight);
}

// Reads the text colours from left to right. Blended edge pixels are outvoted within their column,
// and minPixels must be at least 1, or columns of pure background would be reported as a colour.
QList<QRgb> ColoursOnScreen(const QImage &screen, const QRect &band, QRgb background, int minPixels)
{
    // The dominant exact colour of every column, then runs of columns.
    QList<QPair<QRgb, int>> runs;
    for (int x = band.left(); x <= band.right(); ++x) {
        QMap<QRgb, int> counts;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QRgb pixel = screen.pixel(x, y);
            if (pixel != background)
                ++counts[pixel];
        }
        QRgb best = background;
        int bestCount = 0;
        // The map is ordered by colour value and only a larger count wins, so a tie goes to the
        // lower value on every run.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > bestCount) {
                best = it.key();
                bestCount = it.value();
            }
        // A skipped column does not end a run, so the gaps between letters of one colour do not
        // split it.
        if (bestCount < minPixels)
            continue;
        if (!runs.isEmpty() && runs.last().first == best)
            ++runs.last().second;
        else
            runs.append({ best, 1 });
    }
    QList<QRgb> colours;
    for (const auto &[colour, width] : runs) {
        if (width < 2)
            continue;
        // Dropping a narrow run can bring equal colours together: widths red 5, blue 1, red 4 give
        // red once.
        if (colours.isEmpty() || colours.last() != colour)
            colours.append(colour);
    }
    return colours;
}

// Grows a rectangle pixel by pixel, starting from a null one. A band with nothing but background
// gives a null rectangle.
QRect InkBounds(const QImage &screen, const QRect &band, QRgb background)
{
    QRect bounds;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (screen.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Scans row by row and returns the centre of the first match: a square of side 10 at (5, 5) gives
// (10, 10). Clipping to the screen keeps the pixel reads inside the image.
std::optional<QPoint> FindSolidSquare(const QImage &screen, QRgb colour, const QRect &region, int side)
{
    const QRect area = region.intersected(screen.rect());
    for (int y = area.top(); y + side - 1 <= area.bottom(); ++y)
        for (int x = area.left(); x + side - 1 <= area.right(); ++x) {
            if (screen.pixel(x, y) != colour)
                continue;
            bool solid = true;
            for (int dy = 0; dy < side && solid; ++dy)
                for (int dx = 0; dx < side && solid; ++dx)
                    solid = screen.pixel(x + dx, y + dy) == colour;
            if (solid)
                return QPoint(x + side / 2, y + side / 2);
        }
    return std::nullopt;
}

// Returns the groups from left to right, each as the bounding box of its matching pixels.
QList<QRect> FindColumnGroups(
    const QImage &screen, const QRect &region, const std::function<bool(QRgb)> &match, int gap)
{
    QList<QRect> groups;
    const QRect area = region.intersected(screen.rect());
    int lastX = -1000;
    for (int x = area.left(); x <= area.right(); ++x) {
        QRect column;
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (match(screen.pixel(x, y)))
                column |= QRect(x, y, 1, 1);
        if (column.isNull())
            continue;
        // Up to gap empty columns stay inside a group. With a gap of 2, matches at x 10 and 13
        // belong together, while 10 and 14 are split.
        if (groups.isEmpty() || x - lastX > gap + 1)
            groups.append(column);
        else
            groups.last() |= column;
        lastX = x;
    }
    return groups;
}

std::optional<QRect> FindWhiteField(const QImage &screen, const QRect &region, int minWidth)
{
    const QRect area = region.intersected(screen.rect());
    const QRgb white = qRgb(255, 255, 255);
    QRect best;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int start = -1;
        // Runs one column past the area, which counts as not white, so that a white run touching
        // the right edge is closed too.
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool isWhite = x <= area.right() && screen.pixel(x, y) == white;
            if (isWhite && start < 0)
                start = x;
            if (!isWhite && start >= 0) {
                // The widest run wins, and the topmost among equals. White from x 100 to 299 ends
                // at 300 and gives a width of 200.
                if (x - start > best.width())
                    best = QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    if (best.width() < minWidth)
        return std::nullopt;
    // Up and down along the field's left padding, which no text reaches.
    const int x = best.left() + 1;
    while (best.top() - 1 >= area.top() && screen.pixel(x, best.top() - 1) == white)
        best.setTop(best.top() - 1);
    while (best.bottom() + 1 <= area.bottom() && screen.pixel(x, best.bottom() + 1) == white)
        best.setBottom(best.bottom() + 1);
    return best;
}

// Finds the text box first and uses it to locate the coloured buttons in the same row. The
// remaining positions are midpoints between those, so they depend on the bar's order from left to
// right.
std::optional<TSettingsBar> FindSettingsBar(const QImage &screen, const QRect &client, QString *why)
{
    TSettingsBar bar;
    const std::optional<QRect> edit = FindWhiteField(screen, client);
    if (!edit) {
        *why = QStringLiteral("no text box (a wide white field) in the window");
        return std::nullopt;
    }
    bar.edit = *edit;
    // Begins just right of the text box and reaches 4 pixels above and below it, as the button
    // images may be taller.
    const QRect row(
        edit->right() + 2, edit->top() - 4, client.right() - edit->right() - 2, edit->height() + 8);
    // Green must be strong and clearly lead the other channels: (40, 180, 60) leads by 120 and
    // passes, (200, 230, 200) leads by 30 and fails.
    const QList<QRect> green = FindColumnGroups(
        screen, row, [](QRgb p) { return qGreen(p) >= 150 && qGreen(p) - qMax(qRed(p), qBlue(p)) >= 80; });
    if (green.isEmpty()) {
        *why = QStringLiteral("no green plus (\"Add to schemes\") right of the text box");
        return std::nullopt;
    }
    const QRect afterAdd(
        green.first().right() + 2, row.top(), row.right() - green.first().right() - 2, row.height());
    const QList<QRect> red = FindColumnGroups(
        screen, afterAdd, [](QRgb p) { return qRed(p) >= 150 && qRed(p) - qMax(qGreen(p), qBlue(p)) >= 90; });
    // The first red group is taken as the minus and the last as Exit, so a single one could not be
    // told apart.
    if (red.size() < 2) {
        *why = QStringLiteral("no red minus and red Exit button right of the green plus");
        return std::nullopt;
    }
    const int y = edit->center().y();
    bar.handle = QPoint((client.left() + edit->left()) / 2, y);
    bar.add = QPoint(green.first().center().x(), y);
    bar.remove = QPoint(red.first().center().x(), y);
    bar.exit = QPoint(red.last().center().x(), y);
    // Not searched for by colour, but assumed halfway: with the minus at x 400 and Exit at 460,
    // this gives 430.
    bar.save = QPoint((bar.remove.x() + bar.exit.x()) / 2, y);
    bar.combo = QPoint((edit->right() + bar.add.x()) / 2, y);
    return bar;
}

// The mask removes the alpha byte and the padding keeps leading zeros, so 0xFF00AB0F becomes
// "#00AB0F".
QString Hex(QRgb rgb)
{
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString Describe(const QList<QRgb> &colours)
{
    QStringList parts;
    for (QRgb colour : colours)
        parts.append(Hex(colour));
    return parts.join(QLatin1Char(' '));
}

} // namespace desktop
