// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program under Xvfb and openbox, driven from outside: what the window manager does to the
// windows beside the main window (a floating toolbar, the About box, the confirmation dialog)
// never loses one of them or leaves the program stuck.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

namespace {
// The "Settings" toolbar dragged off the main window; its floating window.
std::optional<TWindow> FloatSettings(TProgram &program, TSettingsBar *docked)
{
    QString why;
    const TWindow main = program.Main();
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), main.rect, &why);
    if (!bar) {
        qWarning("%s", qPrintable(why));
        return std::nullopt;
    }
    *docked = *bar;
    const QPoint away = main.rect.bottomRight() + QPoint(120, 140);
    Drag(bar->handle, { bar->handle + QPoint(30, 40), away });
    std::optional<TWindow> floating = program.WaitForNewWindow({}, 5000);
    if (floating && floating->name != QStringLiteral("Settings"))
        return std::nullopt;
    return floating;
}
} // namespace

class WindowManagerX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    void altF4OnAFloatingToolbarDocksItBack();
};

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
    Click(field->center());
    QVERIFY2(WaitUntil([&] { return ActiveWindow() == floating->id; }, 5000),
        "the toolbar did not take the focus");
    Key(QStringLiteral("alt+F4"));

    QVERIFY2(WaitUntil([&] { return !DescribeWindow(floating->id); }, 5000), "the toolbar still floats");
    QVERIFY(program.Running());
    // Back in its row, where it was.
    std::optional<TSettingsBar> back;
    auto inItsPlace = [&] {
        return back && qAbs(back->edit.left() - docked.edit.left()) <= 2
            && qAbs(back->edit.top() - docked.edit.top()) <= 2;
    };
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
    Key(QStringLiteral("End"));
    Type(QStringLiteral("Z"));
    const std::optional<QByteArray> copied = program.CopyToClipboard();
    QVERIFY(copied);
    QVERIFY2(copied->contains(">Z</FONT>"), copied->constData());
}

QTEST_GUILESS_MAIN(WindowManagerX11)
#include "window_manager_x11.moc"
