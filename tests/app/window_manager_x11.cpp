// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program under Xvfb and openbox, driven from outside: what the window manager does to the
// windows beside the main window (a floating toolbar, the About box, the confirmation dialog)
// never loses one of them or leaves the program stuck.
#include "tests/support/desktop.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace desktop;

namespace {
// xprop prints the property as a name, an equals sign and numbers; the part after the sign is
// split at commas and its first four fields become x, y, width and height. "= 0, 0, 1280, 1000"
// gives QRect(0, 0, 1280, 1000); further numbers, which belong to other desktops, are ignored.
// With fewer than four the result is a null QRect, which the caller catches with isValid().
QRect WorkArea()
{
    const QList<QByteArray> numbers
        = RunTool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA") })
              .out.split('=')
              .value(1)
              .split(',');
    if (numbers.size() < 4)
        return {};
    return QRect(numbers[0].trimmed().toInt(), numbers[1].trimmed().toInt(), numbers[2].trimmed().toInt(),
        numbers[3].trimmed().toInt());
}

// A double click on the middle of a window's title bar (openbox maximizes or restores).
void DoubleClickTitle(const TWindow &window)
{
    // The title bar is the top margin of the frame, so half that margin below the outer top edge
    // lies on it: with a top of 213 and a margin of 20, the click lands at y 223. Both clicks go
    // out in one xdotool call, 80 ms apart, to count as a double click.
    const QRect outer = window.Outer();
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(outer.center().x()),
            QString::number(outer.top() + window.frame.top() / 2), QStringLiteral("click"),
            QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
            QStringLiteral("1") });
}

// Returns the atom names after the equals sign, trimmed so that they can be compared whole. Output
// without an equals sign yields a list of one empty string, not an empty list.
QStringList AllowedActions(const QString &window)
{
    const QByteArray text = RunTool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS") })
                                .out;
    QStringList actions;
    for (const QByteArray &atom : text.split('=').value(1).split(','))
        actions << QString::fromLatin1(atom.trimmed());
    return actions;
}

// Converts the hexadecimal id after the '#' to decimal text, the form in which it is compared with
// MainId(): "# 0x1e00007" becomes "31457287". Without a '#' the window names no owner and the
// result is empty.
QString TransientFor(const QString &window)
{
    const QByteArray text = RunTool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_TRANSIENT_FOR") })
                                .out;
    const qsizetype hash = text.indexOf('#');
    return hash < 0 ? QString() : QString::number(text.mid(hash + 1).trimmed().toULongLong(nullptr, 16));
}

// Fifty minimize and restore pairs on a window, with 0 to most ms between the steps (from seed),
// sent by one xdotool so that nothing slows them down.
void MinimizeAndRestoreFast(const QString &window, quint32 seed, int most)
{
    QStringList arguments;
    // Each call advances the by-value seed through a linear congruential step that wraps at 32
    // bits, so the same seed repeats the same pauses. The upper bits are used because the low ones
    // of such a generator vary least. xdotool wants seconds: seed 7919 with most 20 gives 42324 %
    // 21 = 9, hence "0.009"; with most 0 the result is "0.000".
    auto pause = [&] {
        seed = seed * 1103515245u + 12345u;
        return QString::number(double((seed >> 16) % quint32(most + 1)) / 1000.0, 'f', 3);
    };
    // The steps of all pairs are chained as commands of a single xdotool call, pauses included, so
    // no process start comes between them. At 20 ms a pause, the sleeps add up to 2 seconds at
    // most.
    for (int pair = 0; pair < 50; ++pair)
        arguments << QStringLiteral("windowminimize") << window << QStringLiteral("sleep") << pause()
                  << QStringLiteral("windowactivate") << window << QStringLiteral("sleep") << pause();
    RunTool(QStringLiteral("xdotool"), arguments, {}, 60000);
}

// The "Settings" toolbar dragged off the main window; its floating window.
std::optional<TWindow> FloatSettings(TProgram &program, TSettingsBar *docked)
{
    // The toolbar is located by its pixels inside the main window. Its docked position is handed
    // out before the drag, so that a caller can compare against it later; it is left untouched if
    // the toolbar is not found.
    QString why;
    const TWindow main = program.Main();
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), main.rect, &why);
    if (!bar) {
        qWarning("%s", qPrintable(why));
        return std::nullopt;
    }
    *docked = *bar;
    // The drop point is 120 pixels right of and 140 below the main window's corner, clear of every
    // dock area. The short first leg pulls the toolbar off its handle position before the long
    // one.
    const QPoint away = main.rect.bottomRight() + QPoint(120, 140);
    Drag(bar->handle, { bar->handle + QPoint(30, 40), away });
    // Once floating, the toolbar is a top-level window of its own, so it shows up as a new one.
    // Nothing appearing in time and a window of another name both end in nullopt, which callers
    // treat as one failure.
    std::optional<TWindow> floating = program.WaitForNewWindow({}, 5000);
    if (floating && floating->name != QStringLiteral("Settings"))
        return std::nullopt;
    return floating;
}
} // namespace

// Each test starts its own program on its own configuration directory, so settings do not carry
// over. The directory is declared before the program and therefore outlives it. The display and
// its window manager are shared.
class WindowManagerX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs this slot first, and a skip here skips all the tests instead of failing
        // them one by one.
        if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    void noReachableDisplayIsOneLineAndStatusOne();
    void altF4OnAFloatingToolbarDocksItBack();
    void maximizedTheWindowFillsTheWorkArea();
    void confirmationDialogIsCentredAndACloseRequestCancels();
    void aboutBoxCannotBeLostByMinimizing();
    // Qt Test pairs this slot with the next one by the _data suffix and runs the test once for
    // each row; renaming one without the other loses the rows.
    void fastMinimizeAndRestoreLoseNoWindow_data();
    void fastMinimizeAndRestoreLoseNoWindow();
};

void WindowManagerX11::noReachableDisplayIsOneLineAndStatusOne()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display number has to be one that no server answers. Removing the Wayland variable and
    // fixing the platform to xcb keeps Qt from opening a window by another route.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    TConfigHome home;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
    program.setProcessEnvironment(environment);
    program.start(ProgramPath(), {});
    QVERIFY(program.waitForFinished(20000));
    const QByteArray said = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort
    QCOMPARE(program.exitCode(), 1);
    // The comparison covers the whole of standard error, newline included, so an additional Qt
    // message fails the test too.
    QCOMPARE(said, QByteArray("lumiweft: no display could be opened (DISPLAY is \":4711\")\n"));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void WindowManagerX11::altF4OnAFloatingToolbarDocksItBack()
{
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nWIDTH=640\nHEIGHT=300\nTEXT=ab\n");
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    TSettingsBar docked;
    const std::optional<TWindow> floating = FloatSettings(program, &docked);
    QVERIFY2(floating, "the Settings toolbar does not float");

    // Into its text box, then the window manager's close key.
    const std::optional<QRect> field = FindWhiteField(Screenshot(), floating->rect);
    QVERIFY(field);
    // The close key goes to the active window. Sent before the toolbar has the focus, it could
    // close the main window instead, hence the wait that follows.
    Click(field->center());
    QVERIFY2(WaitUntil([&] { return ActiveWindow() == floating->id; }, 5000),
        "the toolbar did not take the focus");
    Key(QStringLiteral("alt+F4"));

    // DescribeWindow() returns nothing for a window that is no longer shown, so an empty result is
    // the sign that the floating window has gone.
    QVERIFY2(WaitUntil([&] { return !DescribeWindow(floating->id); }, 5000), "the toolbar still floats");
    QVERIFY(program.Running());
    // Back in its row, where it was.
    std::optional<TSettingsBar> back;
    auto inItsPlace = [&] {
        return back && qAbs(back->edit.left() - docked.edit.left()) <= 2
            && qAbs(back->edit.top() - docked.edit.top()) <= 2;
    };
    // The result is ignored on purpose: back keeps the last sighting, so the screenshot is saved
    // in either case and the checks below can tell a missing toolbar from a misplaced one.
    WaitUntil([&] {
        back = FindSettingsBar(Screenshot(), program.Main().rect, &why);
        return inItsPlace();
    });
    SaveArtifact(Screenshot(), QStringLiteral("toolbar-closed-docks-back"), program.Main().Outer());
    QVERIFY2(back, "the Settings toolbar is gone from the main window");
    QVERIFY2(inItsPlace(),
        qPrintable(QStringLiteral("text box at %1,%2, was at %3,%4")
                       .arg(back->edit.left())
                       .arg(back->edit.top())
                       .arg(docked.edit.left())
                       .arg(docked.edit.top())));

    // Its controls work as before.
    Click(back->edit.center());
    // End puts the caret behind the stored "ab", and the copied markup must then hold the Z as the
    // last text of a FONT element.
    Key(QStringLiteral("End"));
    Type(QStringLiteral("Z"));
    const std::optional<QByteArray> copied = program.CopyToClipboard();
    QVERIFY(copied);
    QVERIFY2(copied->contains(">Z</FONT>"), copied->constData());
}

void WindowManagerX11::maximizedTheWindowFillsTheWorkArea()
{
    TConfigHome home;
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    const QRect area = WorkArea();
    QVERIFY(area.isValid());
    const QRect design(206, 213, 512, 152);
    // Maximizing must wait until the window has settled at this place, because it is also what
    // each restore is compared with.
    QVERIFY(WaitUntil([&] { return program.Main().Outer() == design; }, 5000));

    // Twice: the second time starts from a window that has been maximized once.
    for (int round = 0; round < 2; ++round) {
        // Main() is asked afresh for each click and each poll, since the title bar moves when the
        // window is maximized or restored.
        DoubleClickTitle(program.Main());
        QVERIFY2(WaitUntil([&] { return program.Main().Outer() == area; }, 5000),
            qPrintable(QStringLiteral("maximized %1,%2 %3 x %4 in a work area of %5 x %6")
                           .arg(program.Main().Outer().x())
                           .arg(program.Main().Outer().y())
                           .arg(program.Main().Outer().width())
                           .arg(program.Main().Outer().height())
                           .arg(area.width())
                           .arg(area.height())));
        DoubleClickTitle(program.Main());
        QVERIFY2(WaitUntil([&] { return program.Main().Outer() == design; }, 5000),
            "restored, the window is not back at its place and size");
    }
}

void WindowManagerX11::confirmationDialogIsCentredAndACloseRequestCancels()
{
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nTEXT=kept\n");
    // Read back before the program starts, this is the baseline for the byte-for-byte comparison
    // after the Cancel.
    const QByteArray stored = home.ReadIni();
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), program.Main().rect, &why);
    QVERIFY2(bar, qPrintable(why));
    Click(bar->save);
    const std::optional<TWindow> dialog = program.WaitForDialog();
    QVERIFY2(dialog, "no confirmation dialog");
    QCOMPARE(dialog->name, QStringLiteral("Confirm Action"));

    // Its frame in the middle of the screen.
    std::optional<TWindow> placed;
    const QPoint middle = Screenshot().rect().center();
    // The dialog is described again on each poll, as it may still be moved after it first appears.
    // One pixel of slack covers integer rounding: a screen 1280 wide has its centre at (0 + 1279)
    // / 2 = 639.
    const bool centred = WaitUntil([&] {
        placed = DescribeWindow(dialog->id);
        return placed && qAbs(placed->Outer().center().x() - middle.x()) <= 1
            && qAbs(placed->Outer().center().y() - middle.y()) <= 1;
    });
    // This has to come before the next check, whose message reads the frame through placed.
    QVERIFY(placed);
    QVERIFY2(centred,
        qPrintable(QStringLiteral("frame %1,%2 %3 x %4, centre %5,%6 (screen centre %7,%8)")
                       .arg(placed->Outer().x())
                       .arg(placed->Outer().y())
                       .arg(placed->Outer().width())
                       .arg(placed->Outer().height())
                       .arg(placed->Outer().center().x())
                       .arg(placed->Outer().center().y())
                       .arg(middle.x())
                       .arg(middle.y())));

    // A box of the main window that the window manager neither resizes nor maximizes.
    QCOMPARE(TransientFor(dialog->id), program.MainId());
    const QStringList actions = AllowedActions(dialog->id);
    for (const char *refused :
        { "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE" })
        QVERIFY2(!actions.contains(QLatin1String(refused)), refused);

    // A close request (Alt+F4) is a Cancel: the box goes, nothing is written.
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog->id });
    // The preceding activation uses --sync, which waits until the dialog is active; otherwise the
    // key could reach the main window.
    Key(QStringLiteral("alt+F4"));
    QVERIFY2(
        WaitUntil([&] { return !DescribeWindow(dialog->id); }, 5000), "the close request did not close it");
    QVERIFY(program.Running());
    QCOMPARE(home.ReadIni(), stored);
}

void WindowManagerX11::aboutBoxCannotBeLostByMinimizing()
{
    TConfigHome home;
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    Key(QStringLiteral("ctrl+a"));
    const std::optional<TWindow> about = program.WaitForDialog();
    QVERIFY2(about, "no About box");
    QCOMPARE(about->name, QStringLiteral("About"));
    const QStringList actions = AllowedActions(about->id);
    for (const char *refused :
        { "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE" })
        QVERIFY2(!actions.contains(QLatin1String(refused)), refused);

    // Minimized all the same, it comes back when the main window is activated.
    RunTool(QStringLiteral("xdotool"), { QStringLiteral("windowminimize"), about->id });
    // Waiting for the box to disappear proves that the minimize took effect; without it the later
    // check could pass on a box that had not been minimized yet.
    QVERIFY(WaitUntil([&] { return !DescribeWindow(about->id); }, 5000));
    program.Activate();
    QVERIFY2(WaitUntil([&] { return DescribeWindow(about->id).has_value(); }, 5000),
        "the About box did not come back with the main window");
    QVERIFY(DescribeWindow(program.MainId()));

    // A close request closes it, as OK does; the program goes on.
    RunTool(
        QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), QStringLiteral("--sync"), about->id });
    Key(QStringLiteral("alt+F4"));
    QVERIFY2(
        WaitUntil([&] { return !DescribeWindow(about->id); }, 5000), "the close request did not close it");
    QVERIFY(program.Running());
    // The shortcut must reach the main window, so that is activated again after the box has
    // closed.
    program.Activate();
    Key(QStringLiteral("ctrl+a")); // and it opens again
    QVERIFY(program.WaitForDialog());
}

void WindowManagerX11::fastMinimizeAndRestoreLoseNoWindow_data()
{
    QTest::addColumn<QString>("opened");
    QTest::newRow("a floating toolbar") << QStringLiteral("toolbar");
    QTest::newRow("the About box") << QStringLiteral("about");
}

void WindowManagerX11::fastMinimizeAndRestoreLoseNoWindow()
{
    QFETCH(QString, opened);
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nWIDTH=640\nHEIGHT=300\n");
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    std::optional<TWindow> other;
    // The row's value picks how the second window is opened; anything but "toolbar" opens the
    // About box. Either way other stays empty on failure, and one check serves both.
    if (opened == QLatin1String("toolbar")) {
        TSettingsBar docked;
        other = FloatSettings(program, &docked);
    } else {
        Key(QStringLiteral("ctrl+a"));
        other = program.WaitForDialog();
    }
    QVERIFY2(other, "the second window did not open");

    // Several storms, with up to 20 ms between the steps and with next to none; after each has
    // passed, every window that was shown is shown again.
    for (quint32 storm = 1; storm <= 10; ++storm) {
        // Multiplying the storm number gives each storm a different but repeatable seed. Odd
        // storms pause for 0 to 20 ms, even ones for 0 ms, so slow and fast sequences alternate on
        // the same two windows.
        MinimizeAndRestoreFast(program.MainId(), storm * 7919u, storm % 2 ? 20 : 0);
        // Shown, and still shown a second later: the window manager and the program have done.
        int steady = 0;
        // One good poll is not enough, because a late reply may still hide a window. Ten in a row
        // are needed, and a single miss sets the count back to 0: nine good polls, one miss and
        // ten more pass only at the twentieth.
        const bool whole = WaitUntil(
            [&] {
                const bool shown = DescribeWindow(program.MainId()) && DescribeWindow(other->id);
                steady = shown ? steady + 1 : 0;
                return steady >= 10;
            },
            10000);
        // Saved before the check, since a failing QVERIFY2 returns from the function at once.
        if (!whole)
            SaveArtifact(Screenshot(), QStringLiteral("fast-minimize-") + opened);
        QVERIFY2(whole,
            qPrintable(QStringLiteral("storm %1: main window %2, %3 %4")
                           .arg(storm)
                           .arg(WmState(program.MainId()), other->name, WmState(other->id))));
    }
    QVERIFY(program.Running());
}

// The windows belong to the program under test, so this process needs only a QCoreApplication and
// opens no display through Qt.
QTEST_GUILESS_MAIN(WindowManagerX11)
#include "window_manager_x11.moc"
