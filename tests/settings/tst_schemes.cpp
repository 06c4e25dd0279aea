// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The colour scheme table: parsing stored data, loading with gaps, adding, removing, writing.
#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The tests go from single values (parse, format) through the table in memory (add, remove) to
// whole stores on disk. The order of the slots matters throughout: used slots form one run from 0.
class TestSchemes : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    int FCase = 0;
    // Writes the bytes as they are and returns only the name, so that each test decides how and
    // when to open the store. The counter gives every call its own file.
    QString NewStore(const QByteArray &bytes)
    {
        const QString name = FDir.filePath(QStringLiteral("store%1.ini").arg(++FCase));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return name;
    }
    // Lists the used slots only, 0 to Count() - 1, in slot order.
    static QStringList Names(const TSchemeTable &table)
    {
        QStringList names;
        for (int slot = 0; slot < table.Count(); ++slot)
            names << table.Names[static_cast<std::size_t>(slot)];
        return names;
    }

private slots:
    // An empty error means that the data parses, and only then are fields and name looked at. The
    // fields are 64 bits wide so that they can hold both 0xFFFFFFFF as a colour and -7 as a blend
    // type.
    void parse_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("error"); // empty when the data parses
        QTest::addColumn<QList<qint64>>("fields"); // four colours as unsigned, blend type
        QTest::addColumn<QString>("name");
        QTest::newRow("stored example")
            << u"65280 12632256 16711680 12632256 4 Ocean Glow"_s << QString()
            << QList<qint64> { 65280, 12632256, 16711680, 12632256, 4 } << u"Ocean Glow"_s;
        // Only the one blank after the fifth field separates. Of the three blanks behind the 0,
        // two therefore belong to the name.
        QTest::newRow("name with leading and inner blanks")
            << u"1 2 3 4 0   two  blanks "_s << QString() << QList<qint64> { 1, 2, 3, 4, 0 }
            << u"  two  blanks "_s;
        // Colours are compared as unsigned numbers: -1 and $FFFFFFFF are the same 32 bits,
        // 4294967295.
        QTest::newRow("signs and dollar hex")
            << u"-1 +2 $ff $FFFFFFFF 3 n"_s << QString()
            << QList<qint64> { 0xFFFFFFFF, 2, 255, 0xFFFFFFFF, 3 } << u"n"_s;
        QTest::newRow("blend type out of range is kept")
            << u"0 0 0 0 -7 odd"_s << QString() << QList<qint64> { 0, 0, 0, 0, -7 } << u"odd"_s;
        QTest::newRow("empty name after the fifth blank")
            << u"1 2 3 4 0 "_s << QString() << QList<qint64> { 1, 2, 3, 4, 0 } << QString();
        QTest::newRow("four fields and no name")
            << u"1 2 3 4"_s << u"'' is not a valid integer value"_s << QList<qint64> {} << QString();
        // A field counts only when a blank ends it. Here nothing follows the 0, so the fifth field
        // is reported as empty, while the row "empty name after the fifth blank" has that blank
        // and parses.
        QTest::newRow("five fields and no blank after them")
            << u"1 2 3 4 0"_s << u"'' is not a valid integer value"_s << QList<qint64> {} << QString();
        // Blanks are not taken together: between the two lies an empty field, and that is what the
        // message names.
        QTest::newRow("two blanks between fields")
            << u"1  2 3 4 0 n"_s << u"'' is not a valid integer value"_s << QList<qint64> {} << QString();
        QTest::newRow("letters in a colour")
            << u"1 2 x3 4 0 n"_s << u"'x3' is not a valid integer value"_s << QList<qint64> {} << QString();
        QTest::newRow("0x is not a field form")
            << u"0xFF 2 3 4 0 n"_s << u"'0xFF' is not a valid integer value"_s << QList<qint64> {}
            << QString();
        // This is 2 to the power of 32, one more than 32 bits can hold.
        QTest::newRow("colour beyond 32 bits")
            << u"4294967296 2 3 4 0 n"_s << u"'4294967296' is not a valid integer value"_s << QList<qint64> {}
            << QString();
        QTest::newRow("NUL inside a field is in the message")
            << u"1 2\u00003 4 0 n"_s << u"'2\u00003' is not a valid integer value"_s << QList<qint64> {}
            << QString();
        QTest::newRow("tab is no blank") << u"1\t2 3 4 5 0 n"_s << u"'1\t2' is not a valid integer value"_s
                                         << QList<qint64> {} << QString();
    }
    // Slot 3 is filled beforehand, so a parse that stores some fields before it meets a bad one
    // would show. The message is compared whole, since it names the text that was refused.
    void parse()
    {
        QFETCH(QString, data);
        QFETCH(QString, error);
        QFETCH(QList<qint64>, fields);
        QFETCH(QString, name);
        TSchemeTable table;
        table.Names[3] = u"untouched"_s;
        if (!error.isEmpty()) {
            try {
                ParseSchemeValue(data, table, 3);
                QFAIL("parsed");
            } catch (const EConvertError &e) {
                QCOMPARE(QString::fromStdString(e.Message()), error);
            }
            QCOMPARE(table.Names[3], u"untouched"_s); // a failed parse leaves the slot as it was
            return;
        }
        ParseSchemeValue(data, table, 3);
        QCOMPARE(qint64(table.FirstColors[3]), fields[0]);
        QCOMPARE(qint64(table.SecondColors[3]), fields[1]);
        QCOMPARE(qint64(table.ThirdColors[3]), fields[2]);
        QCOMPARE(qint64(table.FourthColors[3]), fields[3]);
        QCOMPARE(qint64(table.BlendTypes[3]), fields[4]);
        QCOMPARE(table.Names[3], name);
    }

    // Colours with the top bit set come out negative: 0xFFFFFFFF as -1 and 0x80000000 as
    // -2147483648. The name keeps its own leading blank, so two blanks follow the 4, and parsing
    // the text gives the same bits and name back.
    void formatIsSignedDecimal()
    {
        TSchemeTable table;
        table.Add(u" Ocean Glow"_s, 65280, 0xFFFFFFFF, 0x80000000, 12632256, 4);
        QCOMPARE(FormatSchemeValue(table, 0), u"65280 -1 -2147483648 12632256 4  Ocean Glow"_s);
        TSchemeTable back;
        ParseSchemeValue(FormatSchemeValue(table, 0), back, 0);
        QCOMPARE(back.Names[0], table.Names[0]);
        QCOMPARE(back.SecondColors[0], table.SecondColors[0]);
        QCOMPARE(back.ThirdColors[0], table.ThirdColors[0]);
    }

    // The stale name must go: loading replaces what the table held, even when the store has
    // nothing to put there.
    void noSectionMeansNoSchemes()
    {
        const TRegIniFile store(NewStore("[SETTINGS]\nTEXT=x\n"));
        TSchemeTable table;
        table.Names[0] = u"stale"_s;
        QStringList errors;
        LoadSchemes(store, table, errors);
        QCOMPARE(table.Count(), 0);
        QVERIFY(errors.isEmpty());
    }

    // Keys 0, 2 and 7 load into slots 0, 1 and 2. Keys 5, 6 and 8 each give an error. The empty
    // value at 3, the empty name at 4, the key 256 past the last slot and the key x are passed
    // over silently. The quotes make 6 a single text, whose first field is "7,"; without quotes 8
    // is a list.
    void loadingPacksGapsAndGoesOnAfterErrors()
    {
        const TRegIniFile store(NewStore("[SCHEMES]\n"
                                         "0=1 1 1 1 0 first\n"
                                         "2=2 2 2 2 1 after a gap\n"
                                         "3=\n"
                                         "4=\"9 9 9 9 0 \"\n"
                                         "5=1 2 3 4\n"
                                         "6=\"7, 7\"\n"
                                         "7=3 3 3 3 2 last\n"
                                         "8=a, b\n"
                                         "256=4 4 4 4 0 beyond the table\n"
                                         "x=5 5 5 5 0 not a number\n"));
        TSchemeTable table;
        QStringList errors;
        LoadSchemes(store, table, errors);
        QCOMPARE(Names(table), QStringList({ u"first"_s, u"after a gap"_s, u"last"_s }));
        QCOMPARE(table.Count(), 3);
        // Colours and blend types must move down together with the names.
        QCOMPARE(table.FirstColors[1], TColor(2));
        QCOMPARE(table.BlendTypes[2], 2);
        QCOMPARE(errors.size(), 3);
        QVERIFY2(errors[0].contains(u"'' is not a valid integer value"_s), qPrintable(errors[0]));
        QVERIFY2(errors[1].contains(u"'7,' is not a valid integer value"_s), qPrintable(errors[1]));
        QCOMPARE(errors[2], u"Invalid data type for '8'"_s);
    }

    // Removing B moves C down to slot 1, so D is added at slot 2. An index outside the table
    // changes nothing. Removing slot 0 three times empties the table because the rest moves down
    // each time.
    void addRemoveKeepsOneRun()
    {
        TSchemeTable table;
        QCOMPARE(table.Add(u"A"_s, 1, 1, 1, 1, 0), 0);
        QCOMPARE(table.Add(u"B"_s, 2, 2, 2, 2, 1), 1);
        QCOMPARE(table.Add(u"C"_s, 3, 3, 3, 3, 2), 2);
        table.Remove(1);
        QCOMPARE(table.Add(u"D"_s, 4, 4, 4, 4, 3), 2);
        QCOMPARE(Names(table), QStringList({ u"A"_s, u"C"_s, u"D"_s }));
        QCOMPARE(table.FirstColors[0], TColor(1));
        QCOMPARE(table.FirstColors[1], TColor(3));
        QCOMPARE(table.BlendTypes[1], 2);
        QCOMPARE(table.FourthColors[2], TColor(4));
        QCOMPARE(table.BlendTypes[2], 3);
        table.Remove(-1);
        table.Remove(SchemeSlotCount);
        QCOMPARE(table.Count(), 3);
        table.Remove(0);
        table.Remove(0);
        table.Remove(0);
        QCOMPARE(table.Count(), 0);
    }

    // Equal names are allowed; only the number of slots limits the table, and Add answers -1 when
    // it is full. After the last Remove(0), "fits again" has moved from slot 255 to 254, which
    // leaves the last slot empty.
    void twoHundredFiftySeventhIsRefused()
    {
        TSchemeTable table;
        for (int n = 0; n < SchemeSlotCount; ++n)
            QCOMPARE(table.Add(u"same name"_s, TColor(n), 0, 0, 0, 0), n);
        QCOMPARE(table.Add(u"one too many"_s, 0, 0, 0, 0, 0), -1);
        QCOMPARE(table.Count(), SchemeSlotCount);
        QCOMPARE(table.Names[255], u"same name"_s);
        table.Remove(255);
        QCOMPARE(table.Add(u"fits again"_s, 0, 0, 0, 0, 0), 255);
        table.Remove(0);
        QCOMPARE(table.FirstColors[0], TColor(1));
        QVERIFY(table.Names[255].isEmpty());
    }

    // The stored keys 0 and 5 load into slots 0 and 1, "junk" does not parse, and the added scheme
    // takes slot 2. Writing must leave the keys 0, 1 and 2 and nothing of 5 and 9.
    void writingNumbersFromZeroAndDropsTheRest()
    {
        const QString name = NewStore("[SCHEMES]\n0=1 1 1 1 0 a\n5=2 2 2 2 0 b\n9=junk\n");
        {
            TRegIniFile store(name);
            TSchemeTable table;
            QStringList errors;
            LoadSchemes(store, table, errors);
            table.Add(u"  leading blanks and  inner"_s, 7, 7, 7, 7, 4);
            WriteSchemes(store, table);
            store.Commit();
        }
        // Read through QSettings first, so the file is judged by a reader other than the store's
        // own.
        QSettings ini(name, QSettings::IniFormat);
        ini.beginGroup(SchemesSection);
        QCOMPARE(ini.childKeys(), QStringList({ u"0"_s, u"1"_s, u"2"_s }));
        // Three blanks follow the 4: one separates, two begin the name.
        QCOMPARE(ini.value(u"2"_s).toString(), u"7 7 7 7 4   leading blanks and  inner"_s);
        ini.endGroup();
        const TRegIniFile again(name);
        TSchemeTable table;
        QStringList errors;
        LoadSchemes(again, table, errors);
        QCOMPARE(Names(table), QStringList({ u"a"_s, u"b"_s, u"  leading blanks and  inner"_s }));
    }
};

QTEST_GUILESS_MAIN(TestSchemes)
#include "tst_schemes.moc"
