// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The stored-number rules on views into longer texts, the written forms at the limits of the
// 32-bit range, and whole sections written and read back through a store.
#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"
#include "settings/stored_numbers.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Checks the stored-number functions through table rows and through one full save and load. The
// first table cuts a view out of a longer text and gives it to the two lenient readers and the
// strict one, which may disagree about it. The second table starts from a value, compares its
// written text and reads that text back with both integer readers. The last test sends a settings
// record and a scheme table through an INI file on disk and compares them by equality.
class TestStoredNumbers : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    // A view reads its own characters and not one beyond them, whatever follows in the text.
    void viewsEndWhereTheyEnd_data()
    {
        // The rows below must stream their values in this column order. The length says how many
        // leading characters of the text form the view.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("strictReads");
        QTest::addColumn<int>("strictValue");
        QTest::newRow("decimal before more digits") << u"1234"_s << 2 << true << 12 << true << 12;
        // The view is "0x1F", so the lenient reader gives 1 * 16 + 15 = 31, while the strict one
        // refuses the 0x prefix that it accepts as a dollar sign in the next row.
        QTest::newRow("0x before a letter") << u"0x1FZ"_s << 4 << true << 31 << false << 0;
        QTest::newRow("signed dollar before a name") << u"-$10 name"_s << 4 << true << -16 << true << -16;
        QTest::newRow("blanks then a digit before a semicolon") << u"  7;"_s << 3 << true << 7 << false << 0;
        QTest::newRow("a trailing blank outside the view") << u"12 "_s << 2 << true << 12 << true << 12;
        // The ten digits in the view are exactly the largest int. Reading the eleventh would give
        // 21474836470, which does not fit.
        QTest::newRow("largest before a digit")
            << u"21474836470"_s << 10 << true << 2147483647 << true << 2147483647;
        // Eight hex digits fill all 32 bits, and as a signed int that pattern is -1. The ninth
        // digit lies outside the view.
        QTest::newRow("eight hex digits before a ninth") << u"$FFFFFFFF0"_s << 9 << true << -1 << true << -1;
        QTest::newRow("a sign alone before digits") << u"-5"_s << 1 << false << 0 << false << 0;
        QTest::newRow("0x alone before digits") << u"0x12"_s << 2 << false << 0 << false << 0;
        QTest::newRow("empty view") << u"42"_s << 0 << false << 0 << false << 0;
    }
    void viewsEndWhereTheyEnd()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(bool, reads);
        QFETCH(int, value);
        QFETCH(bool, strictReads);
        QFETCH(int, strictValue);
        const QStringView view = QStringView(text).first(length);
        // No row expects 424242, so finding it afterwards proves that a refused read left the
        // target alone.
        int got = 424242;
        QCOMPARE(ReadStoredInteger(view, got), reads);
        QCOMPARE(got, reads ? value : 424242);
        // The boolean reader must accept and refuse the same views as the integer reader, with
        // nonzero meaning true: -16 gives true, and a refusal leaves false.
        bool flag = false;
        QCOMPARE(ReadStoredBool(view, flag), reads);
        QCOMPARE(flag, reads && value != 0);
        // The lenient reader may have overwritten the marker, so it is set again before the strict
        // reader runs.
        got = 424242;
        QCOMPARE(StrToIntStrict(view, got), strictReads);
        QCOMPARE(got, strictReads ? strictValue : 424242);
    }

    void writtenFormsReadBackAsThemselves_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << u"0"_s;
        QTest::newRow("minus one (white as a colour)") << -1 << u"-1"_s;
        QTest::newRow("green") << 65280 << u"65280"_s;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << u"2147483647"_s;
        // The magnitude 2147483648 is one more than the largest int, so this row fails if the
        // digits are gathered in an int before the sign is applied.
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << u"-2147483648"_s;
    }
    void writtenFormsReadBackAsThemselves()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(StoredInteger(value), text);
        int back = 0;
        QVERIFY(ReadStoredInteger(text, back));
        QCOMPARE(back, value);
        // Cleared so that the strict reader cannot pass on the value the lenient one left behind.
        back = 0;
        QVERIFY(StrToIntStrict(text, back));
        QCOMPARE(back, value);
    }

    void booleansAreOneAndZero()
    {
        QCOMPARE(StoredBool(true), u"1"_s);
        QCOMPARE(StoredBool(false), u"0"_s);
        for (const bool value : { true, false }) {
            // Starts at the opposite value, so a reader that reports success without writing is
            // caught.
            bool back = !value;
            QVERIFY(ReadStoredBool(StoredBool(value), back));
            QCOMPARE(back, value);
        }
        // Starts at true because a refusal that still stored false would otherwise go unnoticed.
        bool untouched = true;
        QVERIFY(!ReadStoredBool(u"true"_s, untouched));
        QVERIFY(untouched);
    }

    // Every field at a value that is neither its default nor zero, colours and positions at the
    // ends of the range: a field that the table writes under one name and reads under another,
    // or that does not survive its stored form, makes the two differ.
    void wholeSectionsComeBackEqual()
    {
        TSettingsValues values;
        values.NoShow = true;
        values.Tooltips = true;
        values.IncludeFont = true;
        values.LumiweftTag = true;
        values.SaveOnExit = true;
        values.Left = std::numeric_limits<int>::min();
        values.Top = std::numeric_limits<int>::max();
        values.Width = 513;
        values.Height = 153;
        values.Text = u"; =\"quoted\" , @at"_s;
        values.ColorB = 0xFFFFFFFF;
        values.Color1 = 0x80000000;
        values.Color2 = 0x7FFFFFFF;
        values.Color3 = 1;
        values.Color4 = 0x00ABCDEF;
        values.Link = 4;
        values.FontName = u"Liberation Serif"_s;
        values.FontSize = 72;
        values.FontBold = true;
        values.FontItal = true;
        values.OkLab = true;
        values.OutputFormat = u"css"_s;
        values.Merge = true;
        values.OutputLength = true;

        TSchemeTable schemes;
        // Fills the table to its last slot. Add must return the index it used, here n, and the
        // multiplication repeats n in each byte, so slot 3 gets 0x03030303.
        for (int n = 0; n < SchemeSlotCount; ++n)
            QCOMPARE(schemes.Add(u"scheme %1"_s.arg(n), static_cast<TColor>(n) * 0x01010101u, 0xFFFFFFFF,
                         0x80000000, static_cast<TColor>(n), n % 5),
                n);

        const QString name = FDir.filePath(u"Lumiweft.ini"_s);
        {
            // The inner scope destroys the writing store before the file is opened again, so the
            // values compared below come from a separate store object.
            TRegIniFile store(name);
            WriteSettingsSection(store, values);
            WriteSchemes(store, schemes);
            store.Commit();
        }
        const TRegIniFile store(name);
        // Both loads append to this list, and the last check prints what they reported.
        QStringList errors;
        QVERIFY(ReadSettingsSection(store, DefaultSettingsValues(), errors) == values);
        TSchemeTable back;
        LoadSchemes(store, back, errors);
        QVERIFY(back == schemes);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStoredNumbers)
#include "tst_stored_numbers.moc"
