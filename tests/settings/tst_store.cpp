// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The settings store: reading rules, the SETTINGS table, damaged files, failed saves.
#include "settings/regini.h"
#include "settings/settings_values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Gives no bytes both for an empty file and for one that cannot be opened; tests that must tell
// these apart check that the file exists.
QByteArray ReadBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden files are listed too, so a leftover with a leading dot would be noticed. Sorting by name
// puts the store before its copy, whose name is the store's name with more added; last() relies on
// that.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Lists folders, broken links and special files as well, for the test that wants a folder to be
// entirely empty.
QStringList EverythingIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Uses lstat, so a link is judged itself and not what it points to. The mask removes the file type
// and leaves the permission bits; 0 also stands for a file that is not there.
mode_t ModeOf(const QString &name)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The saver's "open" mode: the store opened with a file-size limit on every write of the
// process (a full disk, a small quota), then saved as the program saves, with the limit lifted.
QStringList OpenUnderLimit(const QString &name, int limit, const QString &tmp)
{
    // Returns the lines the saver printed. If it could not run to a normal end with exit code 0,
    // the list holds its error output instead, so the caller's comparison fails and shows the
    // cause.
    QProcess saver;
    // Only the child gets the changed TMPDIR; the environment of the test stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, tmp);
    saver.setProcessEnvironment(environment);
    saver.start(QStringLiteral(LUMIWEFT_SETTINGS_SAVER), { u"open"_s, name, u"0"_s, QString::number(limit) });
    if (!saver.waitForFinished() || saver.exitStatus() != QProcess::NormalExit || saver.exitCode() != 0)
        return { u"saver failed: "_s + QString::fromUtf8(saver.readAllStandardError()) };
    return QString::fromUtf8(saver.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    int FCase = 0;
    // A fresh folder for each case, so that copies kept aside never meet.
    QString NewFolder()
    {
        const QString folder = FDir.filePath(QStringLiteral("case%1").arg(++FCase));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // The value column counts only where reads is true; the rows that do not read carry a 0 that
    // is never compared.
    void integerReadingRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << u"255"_s << true << 255;
        QTest::newRow("0x hex") << u"0xFF"_s << true << 255;
        QTest::newRow("0X hex") << u"0X1f"_s << true << 31;
        QTest::newRow("dollar hex") << u"$FF"_s << true << 255;
        // The sign stands before the dollar: this is minus hex 10, -16. The 0x form takes no sign
        // at all, as the row "negative 0x is not a form" shows.
        QTest::newRow("negative dollar hex") << u"-$10"_s << true << -16;
        QTest::newRow("leading blanks") << u"  12"_s << true << 12;
        QTest::newRow("plus sign") << u"+5"_s << true << 5;
        QTest::newRow("minus sign") << u"-7"_s << true << -7;
        // Leading zeros do not count against a decimal number, however many there are. For hex
        // they do: the row "nine 0x digits" is refused although its value is 1.
        QTest::newRow("leading zeros") << u"000000000012"_s << true << 12;
        QTest::newRow("trailing letters") << u"12abc"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("blank only") << u"  "_s << false << 0;
        QTest::newRow("trailing blank") << u"12 "_s << false << 0;
        QTest::newRow("sign alone") << u"-"_s << false << 0;
        QTest::newRow("blank after sign") << u"- 5"_s << false << 0;
        QTest::newRow("dollar alone") << u"$"_s << false << 0;
        QTest::newRow("0x alone is decimal 0 and x") << u"0x"_s << false << 0;
        QTest::newRow("0x with a sign after it") << u"0x-1"_s << false << 0;
        QTest::newRow("negative 0x is not a form") << u"-0x1"_s << false << 0;
        // Blanks may stand before a decimal number but not before 0x.
        QTest::newRow("blank before 0x") << u" 0x1"_s << false << 0;
        QTest::newRow("non-ASCII digits") << u"\u0661\u0662"_s << false << 0;
        QTest::newRow("largest decimal") << u"2147483647"_s << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so the plain literal
        // with a minus sign would have a wider type.
        QTest::newRow("smallest decimal") << u"-2147483648"_s << true << -2147483647 - 1;
        QTest::newRow("decimal just too big") << u"2147483648"_s << false << 0;
        QTest::newRow("decimal just too small") << u"-2147483649"_s << false << 0;
        QTest::newRow("decimal far too big") << u"99999999999999999999999"_s << false << 0;
        // Up to eight hex digits are taken as the 32 bits of a signed number, so all bits set give
        // -1. Decimal text gets no such wrap: 2147483648 is refused.
        QTest::newRow("dollar FFFFFFFF wraps") << u"$FFFFFFFF"_s << true << -1;
        QTest::newRow("0x FFFFFFFF wraps") << u"0xFFFFFFFF"_s << true << -1;
        QTest::newRow("0x80000000 wraps") << u"0x80000000"_s << true << -2147483647 - 1;
        QTest::newRow("nine hex digits") << u"$100000000"_s << false << 0;
        QTest::newRow("nine 0x digits") << u"0x000000001"_s << false << 0;
    }
    // Checks the rule twice: on the bare function, then through a store written, saved and opened
    // again, where unreadable text must give the caller's default. So "12abc" reads as 65280 and
    // true, while "$FF" reads as 255 and true.
    void integerReadingRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(int, value);
        // No row expects this number, so a reader that reports success without storing a result is
        // caught.
        int got = 424242;
        QCOMPARE(ReadStoredInteger(text, got), reads);
        if (reads)
            QCOMPARE(got, value);

        // The same text stored and read back through the file.
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        {
            // The block ends this store before the next one opens the file, so the second can only
            // know what was saved.
            TRegIniFile store(name);
            store.WriteString(SettingsSection, u"COLOR1"_s, text);
            store.Commit();
        }
        const TRegIniFile store(name);
        QCOMPARE(store.ReadInteger(SettingsSection, u"COLOR1"_s, 65280), reads ? value : 65280);
        QCOMPARE(store.ReadBool(SettingsSection, u"COLOR1"_s, true), reads ? value != 0 : true);
    }

    // Stricter than the rule for stored integers: no leading blank and no 0x form. The dollar form
    // is the same, and eight hex digits wrap here too.
    void strictFieldConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << u"65280"_s << true << 65280;
        QTest::newRow("signed") << u"-1"_s << true << -1;
        QTest::newRow("dollar hex") << u"$ff"_s << true << 255;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("leading blank") << u" 1"_s << false << 0;
        QTest::newRow("0x form") << u"0xFF"_s << false << 0;
        QTest::newRow("letters") << u"abc"_s << false << 0;
        QTest::newRow("dollar wraps") << u"$80000000"_s << true << -2147483647 - 1;
        // This would fit 32 unsigned bits, but decimal text must fit a signed int.
        QTest::newRow("too big") << u"4294967295"_s << false << 0;
    }
    void strictFieldConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(int, value);
        int got = 0;
        QCOMPARE(StrToIntStrict(text, got), reads);
        if (reads)
            QCOMPARE(got, value);
    }

    // Two folder levels are missing. Opening alone has to make them and the file, as nothing here
    // calls Commit. The new store holds no values, so every value read is a default.
    void firstOpenMakesFolderAndFile()
    {
        const QString name = NewFolder() + u"/deeper/still/Lumiweft.ini"_s;
        const TRegIniFile store(name);
        QVERIFY(QFileInfo(name).isFile());
        QVERIFY(store.OpenProblems().isEmpty());
        QStringList errors;
        const TSettingsValues current = DefaultSettingsValues();
        const TSettingsValues values = ReadSettingsSection(store, current, errors);
        QVERIFY(errors.isEmpty());
        QCOMPARE(values.Text, u"Welcome to the Lumiweft."_s);
        QCOMPARE(values.Color1, TColor(65280));
        QCOMPARE(values.Color2, TColor(12632256));
        QCOMPARE(values.Color3, TColor(16711680));
        QCOMPARE(values.Color4, TColor(12632256));
        QCOMPARE(values.ColorB, TColor(0));
        QCOMPARE(values.Link, btTwoColor);
        QVERIFY(!values.NoShow && !values.Tooltips && !values.IncludeFont && !values.LumiweftTag);
        QVERIFY(!values.SaveOnExit);
        QCOMPARE(values.FontName, u"Arial"_s);
    }

    void userStoreLivesUnderTheConfigFolder()
    {
        // The test runs with its own XDG_CONFIG_HOME; the store is the file QSettings names there.
        const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY2(!home.isEmpty(), "tests must run with a private XDG_CONFIG_HOME");
        QCOMPARE(TRegIniFile::DefaultFileName(), QDir(home).filePath(u"Quillmere/Lumiweft.ini"_s));
    }

    // Position, size and font fall back to what the caller passes in, so that a missing key leaves
    // them as they are. The text does not: the caller's "not a default" must be ignored.
    void currentDefaultsComeFromTheCaller()
    {
        const TRegIniFile store(NewFolder() + u"/Lumiweft.ini"_s);
        TSettingsValues current;
        current.Left = 10;
        current.Width = 900;
        current.FontName = u"Liberation Serif"_s;
        current.FontSize = 14;
        current.FontBold = true;
        current.Text = u"not a default"_s;
        QStringList errors;
        const TSettingsValues values = ReadSettingsSection(store, current, errors);
        QCOMPARE(values.Left, 10);
        QCOMPARE(values.Width, 900);
        QCOMPARE(values.FontName, u"Liberation Serif"_s);
        QCOMPARE(values.FontSize, 14);
        QCOMPARE(values.FontBold, true);
        QCOMPARE(values.Text, u"Welcome to the Lumiweft."_s); // TEXT has a fixed default
    }

    // Each text would come back changed if the writer left something unescaped: a comma would make
    // a list, outer blanks would be trimmed, a leading at sign would announce a typed value.
    void stringsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << u""_s;
        QTest::newRow("commas") << u"red, green, blue"_s;
        QTest::newRow("leading and trailing blanks") << u"  spaced  "_s;
        QTest::newRow("INI specials") << u"a=b; [c] \"d\" \\e #f @g"_s;
        QTest::newRow("line breaks and tabs") << u"one\r\ntwo\tthree\n"_s;
        // Holds an "e" with a separate combining accent, which must not be joined into one
        // character, and an emoji of four UTF-16 units.
        QTest::newRow("non-ASCII") << u"Grüße, 日本語, e\u0301, 👍🏽"_s;
        QTest::newRow("at sign first") << u"@Variant(x)"_s;
        QTest::newRow("long") << QString(300000, u'w');
    }
    void stringsRoundTrip()
    {
        QFETCH(QString, text);
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        {
            TRegIniFile store(name);
            store.WriteString(SettingsSection, u"TEXT"_s, text);
            store.Commit();
        }
        const TRegIniFile store(name);
        QVERIFY(store.OpenProblems().isEmpty());
        // The fallback is a text that no row stores, so a value lost on the way shows up as
        // "default".
        const QString back = store.ReadString(SettingsSection, u"TEXT"_s, u"default"_s);
        // Sizes are compared first: for the long row two numbers say more than two texts of 300000
        // characters.
        QCOMPARE(back.size(), text.size());
        QCOMPARE(back, text);
    }

    // A key with nothing after the equals sign is there. For a text that means empty, not the
    // default; for a number nothing can be read, so the default applies, and neither counts as an
    // error.
    void presentEmptyIsNotMissing()
    {
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        WriteBytes(name, "[SETTINGS]\nTEXT=\nCOLOR1=\n");
        const TRegIniFile store(name);
        QStringList errors;
        const TSettingsValues values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
        QCOMPARE(values.Text, QString());
        QVERIFY(!values.Text.isNull() || values.Text.isEmpty());
        QCOMPARE(values.Color1, TColor(65280)); // an empty number reads as the default
        QVERIFY(errors.isEmpty());
    }

    // Any number other than 0 is true, in each form the integer rule reads: 2 and 0x10 both are.
    // "yes" is no number and gives the default, off. Saving then turns these into plain 1, 1 and
    // 0.
    void booleanTwoReadsTrueAndIsWrittenAsOne()
    {
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        WriteBytes(name, "[SETTINGS]\nNOSHOW=2\nTOOLTIPS=0x10\nSAVEONEXIT=yes\n");
        QStringList errors;
        TSettingsValues values;
        {
            TRegIniFile store(name);
            values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
            QVERIFY(values.NoShow);
            QVERIFY(values.Tooltips);
            QVERIFY(!values.SaveOnExit); // not a number: the default
            WriteSettingsSection(store, values);
            store.Commit();
        }
        const TRegIniFile store(name);
        QCOMPARE(store.ReadString(SettingsSection, u"NOSHOW"_s, {}), u"1"_s);
        QCOMPARE(store.ReadString(SettingsSection, u"TOOLTIPS"_s, {}), u"1"_s);
        QCOMPARE(store.ReadString(SettingsSection, u"SAVEONEXIT"_s, {}), u"0"_s);
    }

    // Writing the section replaces it whole, so the foreign key in [SETTINGS] must go. The other
    // sections are not touched by it, [SCHEMES] included, which has a writer of its own.
    void saveLeavesExactlyTheTwentyValues()
    {
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        WriteBytes(name,
            "[SETTINGS]\nFOREIGN=from another program\nCOLOR1=-1\n[OTHER]\nKEEP=me\n[SCHEMES]\n0=1 2 3 4 0 "
            "old\n");
        {
            TRegIniFile store(name);
            QStringList errors;
            TSettingsValues values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
            // The stored -1 and the colour 0xFFFFFFFF are the same 32 bits; it must be written
            // back as -1.
            QCOMPARE(values.Color1, TColor(0xFFFFFFFF));
            values.ColorB = 0x00123456;
            WriteSettingsSection(store, values);
            store.Commit();
        }
        QSettings ini(name, QSettings::IniFormat);
        ini.beginGroup(SettingsSection);
        QStringList expected;
        // The expected names come from the table itself, so a row added there is covered without a
        // change here. Both lists are sorted, because only the set of keys matters.
        for (const TSettingRow &row : SettingsTable())
            expected << row.Name;
        QStringList keys = ini.childKeys();
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        QCOMPARE(ini.value(u"COLOR1"_s).toString(), u"-1"_s); // colours are signed decimal text
        QCOMPARE(ini.value(u"COLORB"_s).toString(), QString::number(0x00123456));
        QCOMPARE(ini.value(u"FONTBOLD"_s).toString(), u"0"_s);
        ini.endGroup();
        QCOMPARE(ini.value(u"OTHER/KEEP"_s).toString(), u"me"_s); // nothing of ours: left alone
        QCOMPARE(ini.value(u"SCHEMES/0"_s).toString(), u"1 2 3 4 0 old"_s); // not erased here
    }

    void optionalValueIsWrittenOnlyWhenOn()
    {
        // "Blend in OKLab" off (the default) leaves the twenty values alone; on, it adds OKLAB=1.
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        // On comes first and off second, with the same file: the second round thereby also shows
        // that saving with the option off removes the key the first round wrote.
        for (const bool on : { true, false }) {
            {
                TRegIniFile store(name);
                TSettingsValues values = DefaultSettingsValues();
                QCOMPARE(values.OkLab, false);
                values.OkLab = on;
                WriteSettingsSection(store, values);
                store.Commit();
            }
            QSettings ini(name, QSettings::IniFormat);
            QCOMPARE(ini.contains(u"SETTINGS/OKLAB"_s), on);
            QCOMPARE(ini.childGroups().contains(SettingsSection), true);
            ini.beginGroup(SettingsSection);
            QCOMPARE(ini.childKeys().size(), on ? 21 : 20);
            if (on)
                QCOMPARE(ini.value(u"OKLAB"_s).toString(), u"1"_s);
            const TRegIniFile back(name);
            QStringList errors;
            QCOMPARE(ReadSettingsSection(back, DefaultSettingsValues(), errors).OkLab, on);
            QVERIFY(errors.isEmpty());
        }
    }

    // The output format and its two options: read by the same rules as the rest, written only
    // when they differ from their defaults.
    void outputValues_data()
    {
        // A save writes 20 keys, and one more for each of these three values that differs from its
        // default. With both flags on and the format left at "font" that makes 22.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("length");
        QTest::addColumn<int>("keysAfterSave");
        QTest::newRow("absent: font, off") << QByteArray() << u"font"_s << false << false << 20;
        QTest::newRow("a format") << QByteArray("OUTPUTFORMAT=mc-json\n") << u"mc-json"_s << false << false
                                  << 21;
        QTest::newRow("stored as font")
            << QByteArray("OUTPUTFORMAT=font\n") << u"font"_s << false << false << 20;
        // A present but empty format is not "font", so it is kept and written: 21 keys.
        QTest::newRow("present but empty")
            << QByteArray("OUTPUTFORMAT=\n") << QString() << false << false << 21;
        QTest::newRow("flags as integers")
            << QByteArray("MERGE=2\nOUTPUTLENGTH=0x1\n") << u"font"_s << true << true << 22;
        // Neither flag can be read as a number, so both take the default, off, and neither is
        // written again.
        QTest::newRow("flags that are no numbers")
            << QByteArray("MERGE=yes\nOUTPUTLENGTH=\n") << u"font"_s << false << false << 20;
    }
    void outputValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, format);
        QFETCH(bool, merge);
        QFETCH(bool, length);
        QFETCH(int, keysAfterSave);
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        // The stored lines follow TEXT directly and so belong to [SETTINGS].
        WriteBytes(name, "[SETTINGS]\nTEXT=t\n" + stored);
        {
            TRegIniFile store(name);
            QStringList errors;
            const TSettingsValues values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
            QVERIFY(errors.isEmpty());
            QCOMPARE(values.OutputFormat, format);
            QCOMPARE(values.Merge, merge);
            QCOMPARE(values.OutputLength, length);
            WriteSettingsSection(store, values);
            store.Commit();
        }
        QSettings ini(name, QSettings::IniFormat);
        ini.beginGroup(SettingsSection);
        QCOMPARE(ini.childKeys().size(), keysAfterSave);
        // The row with flags stores 2, but a flag that is on is written as 1.
        if (merge)
            QCOMPARE(ini.value(u"MERGE"_s).toString(), u"1"_s);
    }

    // Keys without a name, with a trailing slash or with a double slash are unusual but do occur
    // in files. The save must go through, and the store it leaves must open without problems.
    void oddForeignKeysDoNotStopASave()
    {
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        WriteBytes(name, "=nameless\nC/=trailing slash\n[X]\na//b=double\n[SETTINGS]\nTEXT=t\n");
        TRegIniFile store(name);
        WriteSettingsSection(store, DefaultSettingsValues());
        store.Commit();
        const TRegIniFile back(name);
        QVERIFY(back.OpenProblems().isEmpty());
        QCOMPARE(back.ReadString(SettingsSection, u"TEXT"_s, {}), u"Welcome to the Lumiweft."_s);
    }

    // Unquoted commas make a list and @ByteArray makes bytes, and neither is a text or a number. A
    // direct read throws; ReadSettingsSection collects the message, keeps the default for that
    // value and goes on with the next.
    void valueOfTheWrongKind()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray bytes = "[SETTINGS]\nCOLOR1=1, 2\nCOLOR2=@ByteArray(x)\nCOLOR3=255\nTEXT=a, b\n";
        WriteBytes(name, bytes);
        TRegIniFile store(name);
        QVERIFY_THROWS_EXCEPTION(ERegistryError, store.ReadInteger(SettingsSection, u"COLOR1"_s, 0));
        try {
            store.ReadString(SettingsSection, u"TEXT"_s, {});
            QFAIL("a comma list is not a string");
        } catch (const ERegistryError &error) {
            QCOMPARE(QString::fromStdString(error.Message()), u"Invalid data type for 'TEXT'"_s);
        }
        QStringList errors;
        const TSettingsValues values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
        // The messages come in the order in which the section is read, TEXT before the colours,
        // although COLOR1 stands first in the file.
        QCOMPARE(errors,
            QStringList({ u"Invalid data type for 'TEXT'"_s, u"Invalid data type for 'COLOR1'"_s,
                u"Invalid data type for 'COLOR2'"_s }));
        QCOMPARE(values.Color1, TColor(65280));
        QCOMPARE(values.Color2, TColor(12632256));
        QCOMPARE(values.Color3, TColor(255)); // the rest still loads
        QCOMPARE(values.Text, u"Welcome to the Lumiweft."_s);
        // The file as it was is kept beside the store before a save can replace it.
        QVERIFY(!store.KeptAsideFileName().isEmpty());
        QVERIFY(store.KeptAsideFileName().startsWith(name + u".unreadable-"_s));
        // The copy must hold the very bytes of the file, not what could be read from it.
        QCOMPARE(ReadBytes(store.KeptAsideFileName()), bytes);
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readable"); // COLOR3 as still read, or empty
        QTest::newRow("line without equals sign") << QByteArray("[SETTINGS]\nCOLOR3=255\nTEX") << u"255"_s;
        QTest::newRow("section header cut off") << QByteArray("[SETTINGS]\nCOLOR3=7\n[SCHEM") << u"7"_s;
        // The length is given because the bytes contain a NUL. Nothing is expected to be readable
        // here, so the test skips the look at COLOR3.
        QTest::newRow("binary garbage") << QByteArray("\x01\x02[\xff\xfe\n\x00zz\n", 10) << QString();
    }
    // Follows one damaged store through its whole course: opening reports it and makes a copy,
    // opening it again finds that copy, saving replaces the store but not the copy, and the next
    // opening has nothing to report.
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readable);
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(name, bytes);
        {
            TRegIniFile store(name);
            QVERIFY(!store.OpenProblems().isEmpty());
            QVERIFY(store.OpenProblems().join(u'\n').contains(name));
            const QString aside = store.KeptAsideFileName();
            QVERIFY(aside.startsWith(name + u".unreadable-"_s));
            QCOMPARE(ReadBytes(aside), bytes);
            if (!readable.isEmpty())
                QCOMPARE(store.ReadString(SettingsSection, u"COLOR3"_s, {}), readable);
            // Opening the same damaged file again keeps no second copy.
            const TRegIniFile again(name);
            QCOMPARE(again.KeptAsideFileName(), aside);
            // Two files: the store and its one copy.
            QCOMPARE(FilesIn(folder).size(), 2);
            // A save now replaces the damaged store; the copy stays.
            WriteSettingsSection(store, DefaultSettingsValues());
            // Saving must not touch the copy: it is the only place where the damaged bytes still
            // exist.
            store.Commit();
            QCOMPARE(ReadBytes(aside), bytes);
        }
        const TRegIniFile healed(name);
        QVERIFY(healed.OpenProblems().isEmpty());
        QCOMPARE(healed.KeptAsideFileName(), QString());
    }

    void fileThatCannotBeOpenedIsMovedAside()
    {
        // The superuser may read a file whatever its mode, so the case cannot be set up then.
        if (geteuid() == 0)
            QSKIP("file permissions do not stop the superuser");
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(name, "[SETTINGS]\nCOLOR1=1\n");
        // Takes away every permission, so the content cannot be read for a copy; moving the file
        // is what remains.
        QFile::setPermissions(name, {});
        const TRegIniFile store(name);
        QVERIFY(!store.OpenProblems().isEmpty());
        QVERIFY(!store.KeptAsideFileName().isEmpty());
        // The store could report a name without having moved anything, so the file itself is
        // looked for.
        QVERIFY(QFileInfo::exists(store.KeptAsideFileName()));
    }

    void readingNeedsNoRoomToWrite()
    {
        // A store read while not one byte can be written anywhere (and a temporary folder of
        // its own to show that nothing goes there either) reads whole.
        const QString folder = NewFolder();
        const QString tmp = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray bytes = "[SETTINGS]\nTEXT=kept\nCOLOR1=255\n[SCHEMES]\n0=1 2 3 4 0 one\n";
        WriteBytes(name, bytes);
        // The limit of 1 byte holds while the store is opened. The saver prints the text it read,
        // then saves with the limit lifted and reports that as well.
        const QStringList output = OpenUnderLimit(name, 1, tmp);
        QCOMPARE(output, QStringList({ u"TEXT: kept"_s, u"saved"_s }));
        QCOMPARE(EverythingIn(tmp), QStringList());
        QCOMPARE(FilesIn(folder), QStringList { u"Lumiweft.ini"_s });
        const TRegIniFile store(name);
        // The new text shows that the save took place; the scheme shows that the values read under
        // the limit were complete, since the save wrote them back.
        QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"saved"_s);
        QCOMPARE(store.ReadString(SchemesSection, u"0"_s, {}), u"1 2 3 4 0 one"_s);
    }

    void copyThatCannotBeMadeIsNotAnnounced()
    {
        // A damaged store met while nothing can be written: no copy is said to exist (nor is a
        // short one left), and the save that follows keeps the store aside before replacing it.
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray bytes
            = "[SETTINGS]\nTEXT=damaged\nno equals sign here\n[SCHEMES]\n0=1 2 3 4 0 mine\n";
        WriteBytes(name, bytes);
        // With 8 bytes allowed a copy can be started but not finished, which is the case where a
        // short file could be left behind.
        const QStringList output = OpenUnderLimit(name, 8, NewFolder());
        const QString all = output.join(u'\n');
        // The message must carry the system's own reason, not just say that the copy failed.
        QVERIFY2(all.contains(u"could not be kept aside: "_s) && all.contains(u"File too large"_s),
            qPrintable(all));
        QVERIFY2(!all.contains(u"is kept as"_s), qPrintable(all));
        QVERIFY2(output.contains(u"TEXT: damaged"_s), qPrintable(all));
        QVERIFY2(output.last() == u"saved"_s, qPrintable(all));
        const QStringList files = FilesIn(folder);
        // The store and one copy. The copy was made by the save, once there was room, and holds
        // the damaged bytes in full.
        QCOMPARE(files.size(), 2);
        QCOMPARE(ReadBytes(folder + u'/' + files.last()), bytes); // Lumiweft.ini.unreadable-...
    }

    void foreignValuesAreKeptByteForByte()
    {
        // Values of other programs in Qt's own forms (a colour, a rectangle, a list, bytes) are
        // written back exactly as they stood, and never stop a save.
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        // The doubled backslashes put the escapes into the file as text, so these are the
        // characters QSettings would have written and not the bytes they stand for.
        const QByteArray top = "num=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\x12\\x34\\x56\\x78\\0\\0)";
        // The uneven blanks in the list and around the quoted text matter: a store that wrote
        // values again from what it had read would even them out, and the comparison would fail.
        const QByteArray other = "[OTHER]\n"
                                 "num=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\x12\\x34\\x56\\x78\\0\\0)\n"
                                 "rect=@Rect(1 2 3 4)\n"
                                 "list=a, b,  c\n"
                                 "bytes=@ByteArray(\\xff\\0)\n"
                                 "text=  \"quoted\"  \n";
        WriteBytes(name, top + "\n[SETTINGS]\nTEXT=before\n" + other);
        {
            TRegIniFile store(name);
            QVERIFY(store.OpenProblems().isEmpty());
            WriteSettingsSection(store, DefaultSettingsValues());
            store.Commit();
        }
        const QByteArray saved = ReadBytes(name);
        // The line has no section, so it must stay ahead of the first header; after one it would
        // belong to that section.
        QVERIFY2(saved.startsWith(top + '\n'), saved.constData());
        // The section is looked for as one block, so its header, the order of its lines and their
        // blanks are all checked together.
        QVERIFY2(saved.contains(other), saved.constData());
        const TRegIniFile back(name);
        QCOMPARE(back.ReadString(SettingsSection, u"TEXT"_s, {}), u"Welcome to the Lumiweft."_s);
        QCOMPARE(back.ReadString(u"OTHER"_s, u"text"_s, {}), u"quoted"_s); // still readable here
        // The rectangle is kept in the file but is not a text, so asking for it as one throws like
        // any other value of the wrong kind.
        QVERIFY_THROWS_EXCEPTION(ERegistryError, back.ReadString(u"OTHER"_s, u"rect"_s, {}));
    }

    // A mark at the start is no damage: no problem is reported, no copy is made, and the first
    // section is still recognised.
    void byteOrderMarkIsAccepted()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(name, "\xef\xbb\xbf[SETTINGS]\nTEXT=marked\n");
        const TRegIniFile store(name);
        QVERIFY2(store.OpenProblems().isEmpty(), qPrintable(store.OpenProblems().join(u'\n')));
        QCOMPARE(store.KeptAsideFileName(), QString());
        QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"marked"_s);
        QCOMPARE(FilesIn(folder), QStringList { u"Lumiweft.ini"_s });
    }

    // The name leads to a.ini and that leads to real.ini. Replacing the file at either link would
    // cut the chain, so the save has to follow it to the end and replace the real file.
    void chainOfLinksStaysAChain()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(folder + u"/real.ini"_s, "[SETTINGS]\nTEXT=before\n");
        // A relative target is resolved from the folder of the link, not from the working folder,
        // and the store must do the same.
        QVERIFY(QFile::link(u"real.ini"_s, folder + u"/a.ini"_s)); // relative, as ln -s makes it
        QVERIFY(QFile::link(folder + u"/a.ini"_s, name));
        {
            TRegIniFile store(name);
            QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"before"_s);
            store.WriteString(SettingsSection, u"TEXT"_s, u"after"_s);
            store.Commit();
        }
        QVERIFY(QFileInfo(name).isSymLink());
        QVERIFY(QFileInfo(folder + u"/a.ini"_s).isSymLink());
        QCOMPARE(TRegIniFile(folder + u"/real.ini"_s).ReadString(SettingsSection, u"TEXT"_s, {}), u"after"_s);
    }

    // The copy is given the mode of the store, here 0600, so that keeping it aside does not open
    // its content to more readers.
    void copyAsideIsMadeExclusivelyWithTheStoresMode()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray bytes = "[SETTINGS]\nTEXT=x\nbroken line\n";
        WriteBytes(name, bytes);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0600) == 0);
        // Links planted under every name the copy could take in the next seconds.
        const QString victim = folder + u"/victim"_s;
        WriteBytes(victim, "untouched");
        const QDateTime now = QDateTime::currentDateTime();
        // The name of the copy holds the time in seconds. Links for five seconds, with three names
        // each, leave room for the clock to move on before the store is opened.
        for (int s = -1; s <= 3; ++s) {
            const QString stem = name + u".unreadable-"_s + now.addSecs(s).toString(u"yyyyMMdd-HHmmss"_s);
            QVERIFY(QFile::link(victim, stem));
            for (int n = 2; n <= 3; ++n)
                QVERIFY(QFile::link(victim, stem + u'-' + QString::number(n)));
        }
        const TRegIniFile store(name);
        // Writing through any of the links would have changed this file, so the copy must have
        // been made under a name that did not exist yet.
        QCOMPARE(ReadBytes(victim), QByteArray("untouched"));
        const QString aside = store.KeptAsideFileName();
        QVERIFY2(!aside.isEmpty(), qPrintable(store.OpenProblems().join(u'\n')));
        QVERIFY(!QFileInfo(aside).isSymLink());
        QCOMPARE(ReadBytes(aside), bytes);
        QCOMPARE(ModeOf(aside), mode_t(0600));
    }

    // Replacing a file by a rename needs write permission on the folder only, so the mode 0444
    // would not stop a save by itself. The store has to respect it and refuse, leaving bytes, mode
    // and folder as they were.
    void readOnlyStoreIsNotWritten()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray bytes = "[SETTINGS]\nTEXT=mine\n";
        WriteBytes(name, bytes);
        QVERIFY(::chmod(QFile::encodeName(name).constData(), 0444) == 0);
        TRegIniFile store(name);
        WriteSettingsSection(store, DefaultSettingsValues());
        try {
            store.Commit();
            QFAIL("a read-only store was replaced");
        } catch (const ERegistryError &error) {
            const QString text = QString::fromStdString(error.Message());
            QVERIFY2(text.startsWith(u"Failed to set data for 'SETTINGS': "_s), qPrintable(text));
            QVERIFY2(text.contains(u"read-only"_s), qPrintable(text));
        }
        QCOMPARE(ReadBytes(name), bytes);
        QCOMPARE(ModeOf(name), mode_t(0444));
        QCOMPARE(FilesIn(folder), QStringList { u"Lumiweft.ini"_s });
    }

    void storeModes_data()
    {
        // The modes are octal. A store that exists keeps its mode through a save; one made by the
        // store itself starts with 0600.
        QTest::addColumn<int>("before"); // 0: no store yet
        QTest::addColumn<int>("after");
        QTest::newRow("first save") << 0 << 0600;
        QTest::newRow("0644 stays") << 0644 << 0644;
        QTest::newRow("0640 stays") << 0640 << 0640;
        QTest::newRow("0600 stays") << 0600 << 0600;
    }
    void storeModes()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        if (before) {
            WriteBytes(name, "[SETTINGS]\nTEXT=t\n");
            QVERIFY(::chmod(QFile::encodeName(name).constData(), static_cast<mode_t>(before)) == 0);
        }
        // With this mask an ordinary new file would get 0644. A result of 0600 or 0640 therefore
        // comes from the store and not from the mask. The old mask is put back afterwards.
        const mode_t mask = ::umask(022);
        {
            TRegIniFile store(name);
            if (!before)
                QCOMPARE(ModeOf(name), mode_t(0600)); // the empty store made on opening
            WriteSettingsSection(store, DefaultSettingsValues());
            store.Commit();
        }
        ::umask(mask);
        QCOMPARE(ModeOf(name), mode_t(after));
    }

    // A text of 100000 characters does not fit into the 65536 bytes allowed. The saver then ends
    // with code 3 and prints the message, which must close with the system's reason.
    void failedSaveNamesItsCause()
    {
        // A store too big for the room there is: the message says why, not a guess.
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        QProcess saver;
        saver.start(QStringLiteral(LUMIWEFT_SETTINGS_SAVER), { u"limited"_s, name, u"100000"_s, u"65536"_s });
        QVERIFY(saver.waitForFinished());
        const QString output = QString::fromUtf8(saver.readAllStandardOutput()).trimmed();
        QCOMPARE(saver.exitCode(), 3);
        QVERIFY2(output.startsWith(u"Failed to set data for 'SETTINGS': "_s), qPrintable(output));
        QVERIFY2(output.endsWith(u": File too large"_s), qPrintable(output));
    }

    // Each row blocks a save at a different point: the folder cannot be made, the folder takes no
    // new file, or the finished file cannot take the store's name.
    void failedSave_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder cannot be made") << u"file in the way"_s << u"Failed to create key "_s;
        QTest::newRow("read-only folder") << u"read-only"_s << u"Failed to create key "_s;
        QTest::newRow("rename onto a folder")
            << u"folder in the way"_s << u"Failed to set data for 'SETTINGS'"_s;
    }
    void failedSave()
    {
        QFETCH(QString, layout);
        QFETCH(QString, message);
        const QString folder = NewFolder();
        QString name = folder + u"/Lumiweft.ini"_s;
        const QByteArray old = "[SETTINGS]\nCOLOR1=1\n";
        if (layout == u"file in the way") {
            WriteBytes(folder + u"/plain"_s, "x");
            // A plain file stands where the path needs a folder, so no folder can be made below
            // it.
            name = folder + u"/plain/Quillmere/Lumiweft.ini"_s;
        } else if (layout == u"read-only") {
            if (geteuid() == 0)
                QSKIP("folder permissions do not stop the superuser");
            WriteBytes(name, old);
        } else {
            // The store's name is taken by a folder with another folder in it, which a rename
            // cannot replace with a file.
            QDir().mkpath(name + u"/not empty"_s);
        }
        TRegIniFile store(name);
        WriteSettingsSection(store, DefaultSettingsValues());
        // Write permission is taken away only now, after opening, so that it is the save that
        // fails and not the opening.
        if (layout == u"read-only")
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        try {
            store.Commit();
            // Permissions are given back here and in the handler, before any check that could
            // return, so that the temporary folder can be emptied at the end.
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFAIL("the save was taken for a success");
        } catch (const ERegistryError &error) {
            QFile::setPermissions(
                folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QString text = QString::fromStdString(error.Message());
            QVERIFY2(text.startsWith(message), qPrintable(text));
            // The part after the colon is the reason; without it the user would learn only that
            // the save failed.
            QVERIFY2(text.contains(u": "), qPrintable(text)); // with the reason
        }
        if (layout == u"read-only")
            QCOMPARE(ReadBytes(name), old);
        if (layout == u"folder in the way")
            QVERIFY(QFileInfo(name).isDir());
        // The new text is prepared under a name containing ".saving-", and a failed save must
        // clear it away. Where the folder could not be made the list is simply empty.
        for (const QString &file : FilesIn(QFileInfo(name).absolutePath()))
            QVERIFY2(!file.contains(u".saving-"), qPrintable(file)); // no half-made store left behind
    }

    // TMPDIR names a folder that does not exist. Reading and saving must both work all the same,
    // so neither may depend on a temporary file there.
    void worksWithoutATemporaryFolder()
    {
        const QString folder = NewFolder();
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(name, "[SETTINGS]\nTEXT=before\n");
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(folder + u"/no such folder"_s));
        {
            TRegIniFile store(name);
            QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"before"_s);
            store.WriteString(SettingsSection, u"TEXT"_s, u"after"_s);
            store.Commit();
        }
        const TRegIniFile store(name);
        // Put back ahead of the checks, so that a failing one does not leave the wrong folder set
        // for the tests that follow.
        qputenv("TMPDIR", saved);
        QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"after"_s);
        QCOMPARE(FilesIn(folder), QStringList { u"Lumiweft.ini"_s });
    }

    // The link and the file it leads to are in different folders. After the save the name must
    // still be a link, and the new text must be in the file behind it.
    void linkedStoreStaysALink()
    {
        const QString folder = NewFolder();
        QDir().mkpath(folder + u"/dotfiles"_s);
        const QString target = folder + u"/dotfiles/Lumiweft.ini"_s;
        const QString name = folder + u"/Lumiweft.ini"_s;
        WriteBytes(target, "[SETTINGS]\nTEXT=before\n");
        QVERIFY(QFile::link(target, name));
        {
            TRegIniFile store(name);
            QCOMPARE(store.ReadString(SettingsSection, u"TEXT"_s, {}), u"before"_s);
            store.WriteString(SettingsSection, u"TEXT"_s, u"after"_s);
            store.Commit();
        }
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(TRegIniFile(target).ReadString(SettingsSection, u"TEXT"_s, {}), u"after"_s);
    }

    // Both stores are open before either saves, so the second knows nothing of the first one's
    // changes. Its save must still leave exactly its own text and its single scheme, not a mixture
    // of both.
    void lastSaveWinsWhole()
    {
        const QString name = NewFolder() + u"/Lumiweft.ini"_s;
        TRegIniFile first(name);
        TRegIniFile second(name);
        TSettingsValues a = DefaultSettingsValues();
        a.Text = u"first"_s;
        WriteSettingsSection(first, a);
        first.EraseSection(SchemesSection);
        for (int n = 0; n < 5; ++n)
            first.WriteString(SchemesSection, QString::number(n), u"1 1 1 1 0 first"_s);
        first.Commit();

        TSettingsValues b = DefaultSettingsValues();
        b.Text = u"second"_s;
        b.NoShow = true;
        WriteSettingsSection(second, b);
        // Erasing covers the whole section as it stands in the file when the save is made,
        // including the schemes 1 to 4 that were written after this store was opened.
        second.EraseSection(SchemesSection);
        second.WriteString(SchemesSection, u"0"_s, u"2 2 2 2 1 second"_s);
        second.Commit();

        const TRegIniFile store(name);
        QStringList errors;
        const TSettingsValues values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
        QCOMPARE(values.Text, u"second"_s);
        QVERIFY(values.NoShow);
        QCOMPARE(store.ReadString(SchemesSection, u"0"_s, {}), u"2 2 2 2 1 second"_s);
        for (int n = 1; n < 5; ++n) // nothing of the first save merged in
            QCOMPARE(store.ReadString(SchemesSection, QString::number(n), u"absent"_s), u"absent"_s);
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
