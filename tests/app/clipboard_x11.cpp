// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Copy to clipboard through the real X clipboard: the program runs in its own window, Ctrl+C is
// typed into it with xdotool, and xclip reads what another program would paste. The clipboard
// offers text/plain, text/html and "HTML Format" (plus only the targets that Qt derives from
// plain text and the selection protocol's own), with the bytes that lumiweft-export gives.
#include "tests/support/desktop.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

QByteArray ReadClipboard(const QString &target)
{
    return Clipboard(target).value_or(QByteArray());
}

QSet<QString> Targets()
{
    const QStringList targets = ClipboardTargets();
    return QSet<QString>(targets.cbegin(), targets.cend());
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
        const QString missing = MissingPrerequisite();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY2(QFile::exists(ExportToolPath()), qPrintable(ExportToolPath()));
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

        TConfigHome home;
        if (stored) {
            // The same inputs as the arguments, in the settings file that the program loads.
            QSettings store(home.IniPath(), QSettings::IniFormat);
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

        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        QVERIFY(Targets().isEmpty());

        // The text box has the focus at start; Ctrl+C is the menu's command, not the box's copy.
        Key(u"ctrl+c"_s);
        QVERIFY2(WaitUntil([] { return Targets().contains(u"HTML Format"_s); }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"nothing came on the clipboard after Ctrl+C"_s)));
        SaveArtifact(Screenshot(), stored ? u"clipboard_x11_stored"_s : u"clipboard_x11_first"_s);

        const QSet<QString> targets = Targets();
        QVERIFY2((targets - kOurs - kDerived).isEmpty(),
            qPrintable(u"unexpected targets: "_s
                + QStringList((targets - kOurs - kDerived).values()).join(u", "_s)));
        QVERIFY((kOurs - targets).isEmpty());

        const QByteArray fragment = ExportFragment(arguments);
        QCOMPARE(ReadClipboard(u"text/plain"_s), fragment);
        QCOMPARE(ReadClipboard(u"UTF8_STRING"_s), fragment);
        QCOMPARE(ReadClipboard(u"text/html"_s), "<meta charset=\"utf-8\">" + fragment);
        QCOMPARE(ReadClipboard(u"HTML Format"_s), ExportFragment(arguments << u"--document"_s));
    }

    // Typing more and copying again leaves only the second result.
    void secondCopyReplacesTheFirst()
    {
        TConfigHome home;
        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        Key(u"ctrl+c"_s);
        QVERIFY2(WaitUntil([] { return Targets().contains(u"HTML Format"_s); }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"nothing came on the clipboard after the first Ctrl+C"_s)));
        const QByteArray first = ReadClipboard(u"text/plain"_s);

        QVERIFY2(program.Activate(&why), qPrintable(why));
        Key(u"End"_s);
        Type(u"ok"_s);
        Key(u"ctrl+c"_s);
        const QByteArray second = ExportFragment({ u"--text"_s, u"Welcome to the Lumiweft.ok"_s });
        QVERIFY2(WaitUntil([&] { return ReadClipboard(u"text/plain"_s) == second; }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(
                u"the second Ctrl+C did not put the longer text on the clipboard; it holds "_s
                + QString::fromUtf8(ReadClipboard(u"text/plain"_s)))));
        QVERIFY(first != second);
        QCOMPARE(ReadClipboard(u"HTML Format"_s),
            ExportFragment({ u"--text"_s, u"Welcome to the Lumiweft.ok"_s, u"--document"_s }));
        QCOMPARE(ReadClipboard(u"text/html"_s), "<meta charset=\"utf-8\">" + second);
    }

    // A format that is not HTML, stored with merging on, goes on as plain text alone: no
    // "HTML Format", no text/html, the bytes of lumiweft-export --format ... --merge.
    void plainFormatIsPlainTextAlone()
    {
        TConfigHome home;
        {
            QSettings store(home.IniPath(), QSettings::IniFormat);
            store.setValue(u"SETTINGS/OUTPUTFORMAT"_s, u"bbcode"_s);
            store.setValue(u"SETTINGS/MERGE"_s, u"1"_s);
            store.sync();
            QCOMPARE(store.status(), QSettings::NoError);
        }
        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        Key(u"ctrl+c"_s);
        QVERIFY2(WaitUntil([] { return Targets().contains(u"text/plain"_s); }, 10'000 * Slowdown),
            qPrintable(program.WithOutput(u"nothing came on the clipboard after Ctrl+C"_s)));
        const QSet<QString> targets = Targets();
        QVERIFY2((targets - kDerived - QSet<QString> { u"text/plain"_s }).isEmpty(),
            qPrintable(u"unexpected targets: "_s + QStringList(targets.values()).join(u", "_s)));
        const QByteArray expected = ExportFragment(
            { u"--text"_s, u"Welcome to the Lumiweft."_s, u"--format"_s, u"bbcode"_s, u"--merge"_s });
        QVERIFY(expected.startsWith("[color=#"));
        QCOMPARE(ReadClipboard(u"text/plain"_s), expected);
        QCOMPARE(ReadClipboard(u"UTF8_STRING"_s), expected);
    }
};

QTEST_GUILESS_MAIN(TestClipboardX11)
#include "clipboard_x11.moc"
