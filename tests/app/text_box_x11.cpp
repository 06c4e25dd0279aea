// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The text box in the real window, driven from outside: a double click selects a word and offers
// it as the X11 selection (read with xclip), a middle click pastes that selection, and typing at
// the end of a long text keeps every character (read back through Ctrl+C's copy).
#include "tests/support/desktop.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

QByteArray Primary()
{
    return RunTool(u"xclip"_s, { u"-o"_s, u"-selection"_s, u"primary"_s }, {}, 5000).out;
}

void DoubleClick(const QPoint &at)
{
    RunTool(u"xdotool"_s,
        { u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"--repeat"_s, u"2"_s,
            u"--delay"_s, u"80"_s, u"1"_s });
}

} // namespace

class TestTextBoxX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = MissingPrerequisite();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void selectionAndMiddleClick()
    {
        TConfigHome home;
        home.WriteIni("[SETTINGS]\nTEXT=one two three\n");
        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), program.Main().rect, &why);
        QVERIFY2(bar, qPrintable(why));

        // The first word is at the box's left end.
        DoubleClick(QPoint(bar->edit.left() + 8, bar->edit.center().y()));
        QVERIFY2(WaitUntil([] { return Primary() == "one"; }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"the X11 selection holds "_s + QString::fromUtf8(Primary()))));

        // A middle click past the text's end pastes the selection there.
        Click(QPoint(bar->edit.right() - 4, bar->edit.center().y()), 2);
        Key(u"ctrl+c"_s);
        const QByteArray expected = ExportFragment({ u"--text"_s, u"one two threeone"_s });
        QVERIFY2(WaitUntil([&] { return Clipboard(u"text/plain"_s) == expected; }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"the copy holds "_s
                + QString::fromUtf8(Clipboard(u"text/plain"_s).value_or(QByteArray())))));
    }

    void typingAtTheEndOfALongText()
    {
        const QString text = u"Welcome to the Lumiweft. "_s.repeated(4000) + u"end"_s;
        TConfigHome home;
        home.WriteIni("[SETTINGS]\nTEXT=" + text.toUtf8() + "\n");
        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        QVERIFY2(program.Activate(&why), qPrintable(why));
        Key(u"End"_s);
        Type(u"ok"_s);
        Key(u"BackSpace"_s);
        Key(u"ctrl+c"_s);
        const QByteArray expected = ExportFragment({ u"--text"_s, text + u"o"_s });
        QVERIFY2(WaitUntil([&] { return Clipboard(u"text/plain"_s) == expected; }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"the copy is not the long text with one letter more"_s)));
        SaveArtifact(Screenshot(), u"text_box_x11_long"_s, program.Main().Outer());
    }
};

QTEST_MAIN(TestTextBoxX11)
#include "text_box_x11.moc"
