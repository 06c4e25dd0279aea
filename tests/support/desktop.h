// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the real-window tests share: the program started as a person starts it, with a
// settings folder of its own, driven from outside through the X server (xdotool: keys, clicks,
// drags), and read from outside (xclip for the clipboard, screenshots of the root window,
// xwininfo/xprop for the windows, the INI file).
//
// Every call that waits polls with a timeout; nothing sleeps for long on the off chance.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace desktop {

struct TToolResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a command to its end (killed after timeoutMs) and returns what it printed.
TToolResult RunTool(const QString &program, const QStringList &arguments, const QByteArray &input = {},
    int timeoutMs = 15000);

// How many times longer the program itself takes in this build: the sanitized program is several
// times slower, so every wait for the program (to show, to close, to end) is this much longer.
#ifdef LUMIWEFT_SANITIZED
constexpr int Slowdown = 3;
#else
constexpr int Slowdown = 1;
#endif

// Checks condition every 50 ms until it holds or timeoutMs have passed on the clock (however long
// each check takes); true when it held. Events are served meanwhile, so the output of a started
// program is read as it comes and a window of the test itself is served.
bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000);

// The build tree's program and command-line tool; empty when LUMIWEFT_BUILD_DIR is unset.
QString ProgramPath();
QString ExportToolPath();
// Why this machine cannot run a journey (no DISPLAY, a tool or the program missing), or empty.
QString MissingPrerequisite();

// The fragment (or, with --document, the clipboard document) that lumiweft-export gives.
QByteArray ExportFragment(const QStringList &arguments);

// A settings folder of the test's own, used as XDG_CONFIG_HOME of the program.
class TConfigHome {
public:
    TConfigHome();
    QString Path() const { return FDir.path(); }
    QString Folder() const; // .../Quillmere
    QString IniPath() const; // .../Quillmere/Lumiweft.ini
    void WriteIni(const QByteArray &contents) const;
    QByteArray ReadIni() const;
    // A value of the INI file as QSettings reads it, or nullopt when it is missing.
    std::optional<QString> Value(const QString &section, const QString &name) const;
    QStringList Keys(const QString &section) const;
    QStringList FilesInFolder() const;

private:
    QTemporaryDir FDir;
};

// An X window of the program: its id, the absolute rectangle of its client area, its title.
struct TWindow {
    QString id;
    QRect rect;
    QString name;
    bool dialog = false;
    QMargins frame; // what the window manager's frame adds on each side (_NET_FRAME_EXTENTS)
    QRect Outer() const { return rect.marginsAdded(frame); }
};

std::optional<TWindow> DescribeWindow(const QString &id);

// The whole screen as it is now, in 32-bit RGB.
QImage Screenshot();
// Saves image (or the part rect of it) into $LUMIWEFT_ARTIFACTS as <name>.png, when that is set.
void SaveArtifact(const QImage &image, const QString &name, const QRect &rect = {});

// The window that the window manager made active (_NET_ACTIVE_WINDOW) and the one holding the
// input focus, as X ids; empty when there is none.
QString ActiveWindow();
QString FocusedWindow();
// WM_STATE as the window manager sets it: "Normal", "Iconic", or "Withdrawn" when there is none.
QString WmState(const QString &id);
// Whether _NET_WM_STATE holds state (as "_NET_WM_STATE_HIDDEN").
bool HasNetWmState(const QString &id, const QString &state);

// Input through the XTEST extension, to whichever window has the focus or lies under the pointer.
void Key(const QString &keys); // xdotool key syntax: "ctrl+c", "End", "shift+Home"
void Type(const QString &text);
void Click(const QPoint &at, int button = 1); // 1 left, 2 middle, 3 right
// Presses the left button at from, moves through the points of path (in small steps) and
// releases at the last one.
void Drag(const QPoint &from, const QList<QPoint> &path);

// What the clipboard offers under target; nullopt while the clipboard has no owner or no such
// target.
std::optional<QByteArray> Clipboard(const QString &target);
QStringList ClipboardTargets();

// The program under test, started with the settings folder of a TConfigHome.
class TProgram {
public:
    explicit TProgram(const TConfigHome &home, const QStringList &extraEnvironment = {});
    ~TProgram(); // kills the program if it still runs

    // Starts the program and waits for its main window to be shown; false with a reason.
    bool Start(QString *why);
    // The two halves of Start, for a start that shows a box before the main window.
    bool Launch(QString *why);
    bool WaitForMainWindow(QString *why, int timeoutMs = 20000);
    // Waits until a window of the program that is neither the main window nor one of known
    // is shown, and returns it.
    std::optional<TWindow> WaitForNewWindow(const QStringList &known = {}, int timeoutMs = 10000) const;
    // The same for a dialog (a box, a dialog window) of the program.
    std::optional<TWindow> WaitForDialog(const QStringList &known = {}, int timeoutMs = 10000) const;
    // The shown windows of the program, the main window included.
    QList<TWindow> Windows() const;
    TWindow Main() const; // the main window as it is now
    QString MainId() const { return FMainId; }
    // Gives the main window the input focus (as a click on its title bar would) and waits until
    // the window manager has made it active and it holds the focus: a key sent before that is
    // lost, or goes to another window. False (with a reason) when it does not come.
    bool Activate(QString *why = nullptr) const;
    // Waits until the main window's outer frame stands at outer (the window manager places and
    // frames a window after it is shown), then activates it: ready for keys and clicks.
    bool WaitUntilReady(const QRect &outer, QString *why);
    // After a way of closing (named in the message): the main window goes away, which shows
    // that the close reached the program and was accepted; then the program ends; then with
    // status 0 (no crash, no report of the sanitizers). False with which of them failed and what
    // the program printed.
    bool WaitForEnd(const QString &after, QString *why);
    bool WaitForExit(int timeoutMs = 10000);
    // After the program ended: whether it ended by itself with status 0 (no crash, no report of
    // the sanitizers).
    bool ExitedCleanly() const;
    bool Running() const;
    qint64 Pid() const { return FProcess.processId(); }
    QByteArray Output(); // what it printed on stdout and stderr so far
    // what, followed by what the program printed, for the message of a failed check
    QString WithOutput(const QString &what);

    // Presses Ctrl+C in the main window and waits until the clipboard's plain text changes
    // from before (or appears); returns the text, or nullopt when nothing came. Before the key a
    // marker is put on the clipboard, so that a copy equal to what was there is seen too. When a
    // key pressed just before must still find what the clipboard holds (Paste Colours), pass that
    // instead: no marker takes its place before the program has read it, and the copy is told by
    // differing from it.
    std::optional<QByteArray> CopyToClipboard(const std::optional<QByteArray> &onClipboard = std::nullopt);

private:
    QProcess FProcess;
    QString FMainId;
    QByteArray FOutput;
};

// ---- Reading the screen ----------------------------------------------------------------------

// A TColor (0x00BBGGRR, as the INI file stores it) as a Qt colour and back.
QRgb RgbOf(quint32 tcolor);
quint32 TColorOf(QRgb rgb);

// The colours of a fragment's FONT COLOR elements that hold a character, in order.
QList<QRgb> FragmentColours(const QByteArray &fragment);

// The band of rows of rect whose left and right edges show the background colour: the
// preview between the docks.
QRect PreviewBand(const QImage &screen, const QRect &client, QRgb background);

// The colours of the characters on screen, left to right: in each column of band, the exact
// colour that most fully covered pixels share (at least minPixels of them); runs narrower than
// two columns (edges of glyphs) are dropped, and repeats of one colour in neighbouring columns
// count once.
QList<QRgb> ColoursOnScreen(const QImage &screen, const QRect &band, QRgb background, int minPixels = 2);

// The smallest rectangle that holds every pixel of band that is not the background colour;
// empty when there is none.
QRect InkBounds(const QImage &screen, const QRect &band, QRgb background);

// A square of side x side pixels of exactly colour within region; its centre, or nullopt.
std::optional<QPoint> FindSolidSquare(const QImage &screen, QRgb colour, const QRect &region, int side = 12);

// Groups of pixels of region that satisfy match, split where more than gap columns lie between
// matches: each group's bounding rectangle, left to right.
QList<QRect> FindColumnGroups(
    const QImage &screen, const QRect &region, const std::function<bool(QRgb)> &match, int gap = 3);

// The longest horizontal run of pure white in region (a text field), grown up and down over the
// rows of the field: the field's rectangle.
std::optional<QRect> FindWhiteField(const QImage &screen, const QRect &region, int minWidth = 120);

// The controls of the "Settings" toolbar, found on screen from the text box (the one wide white
// field) and the glyphs of its buttons: the green plus, then the red minus, the disk and the
// red Exit button.
struct TSettingsBar {
    QRect edit;
    QPoint handle, combo, add, remove, save, exit;
};
std::optional<TSettingsBar> FindSettingsBar(const QImage &screen, const QRect &client, QString *why);

QString Hex(QRgb rgb); // "#RRGGBB"
QString Describe(const QList<QRgb> &colours); // "#RRGGBB #RRGGBB ..."

} // namespace desktop
