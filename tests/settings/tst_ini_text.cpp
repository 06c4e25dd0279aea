// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The store's own INI reader against QSettings itself: the same text gives the same keys and
// values, for hand-made files and for whatever QSettings writes.
#include "settings/ini_text.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Writes the bytes to a file and lets QSettings read it, so what a text should mean comes from Qt
// and not from a table here. Empty key parts are dropped before the lookup: "a//b" is stored as
// "a/b".
QVariantMap ByQSettings(const QString &folder, const QByteArray &bytes)
{
    // A new name for each call keeps a case from meeting a file, or Qt's cached view of one, left
    // by an earlier call.
    static int n = 0;
    const QString name = folder + u"/read%1.ini"_s.arg(++n);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QSettings ini(name, QSettings::IniFormat);
    QVariantMap map;
    for (const QString &key : ini.allKeys()) {
        const QString normal = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
        // A key of slashes alone has no parts left. It is not looked up, but it differs from its
        // normal form, so the marker is still stored, under the empty key.
        if (!normal.isEmpty())
            map.insert(normal, ini.value(normal));
        // QSettings lists a key it read as "a//b" or "a/" but cannot look it up; ours reads it.
        if (normal != key)
            map.insert(normal, u"unreadable for QSettings"_s);
    }
    return map;
}

// A later entry with the same key replaces the earlier one. FormatError is not looked at here; the
// tests that need it parse the text themselves.
QVariantMap ByOurs(const QByteArray &bytes)
{
    QVariantMap map;
    for (const TIniEntry &entry : ParseIniText(bytes).Entries)
        map.insert(entry.Key, entry.Value);
    return map;
}

// Copies the marker into our map for each key that carries it in the expected one, so those keys
// compare equal whatever our reader made of them. The other keys keep our values.
QVariantMap WithoutOddKeys(QVariantMap ours, const QVariantMap &expected)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        if (it.value() == QVariant(u"unreadable for QSettings"_s))
            ours.insert(it.key(), it.value());
    return ours;
}

// Gives one line per key, such as "S/a = QString 1". An invalid variant has no type name, hence
// the null check; a rectangle shows only its type, as it does not convert to text.
QString Describe(const QVariantMap &map)
{
    QStringList lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        lines << it.key() + u" = "_s
                + QString::fromLatin1(it.value().typeName() ? it.value().typeName() : "invalid") + u' '
                + it.value().toString();
    return lines.join(u'\n');
}

// Types are compared as well as values, because QVariant can call the int 5 and the text "5"
// equal. Both maps are sorted by key, so equal key lists mean the same set of keys.
bool SameMaps(const QVariantMap &a, const QVariantMap &b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it.value().typeId() != b.value(it.key()).typeId() || it.value() != b.value(it.key()))
            return false;
    return true;
}

} // namespace

class TestIniText : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    // The rows hold input only; the expected map is worked out by ByQSettings. In these literals
    // "\\x41" is an escape for the INI reader, while "\xc3" is one raw byte in the file.
    void readsAsQSettingsDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray("[SETTINGS]\nTEXT=hello\nCOLOR1=255\n");
        QTest::newRow("top level and General") << QByteArray("a=1\n[General]\nb=2\n[%General]\nc=3\n");
        QTest::newRow("quotes and commas")
            << QByteArray("[S]\na=\"x, y\"\nb=x, y\nc= \"  padded \" \nd=x,\n");
        QTest::newRow("escapes") << QByteArray(
            "[S]\na=\\x41\\x1g\\101\\n\\t\\\\\\\"q\\?\\z\nb=tab\\\n  next\n");
        QTest::newRow("comments") << QByteArray(
            "; top\n[S]\n;c\na=1 ; after\nb=\"in ; quotes\"\n  ; indented\n");
        QTest::newRow("key escapes") << QByteArray("[S%20T]\nk%2Fx=1\na\\b=2\n%U00e9=3\n%zz=4\n%=5\n");
        QTest::newRow("line breaks") << QByteArray("[S]\r\na=1\r\nb=\"multi\nline\"\r\n\r\nc=3");
        QTest::newRow("at forms") << QByteArray(
            "[S]\na=@ByteArray(xy)\nb=@String(s)\nc=@@at\nd=@Invalid()\ne=@Rect(1 2 3 4)\nf=@Size(5 6)\n"
            "g=@Point(7 8)\nh=@other\ni=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nj=@, @@x\nk=@@x, @@y\n");
        QTest::newRow("damaged") << QByteArray("[S]\nno equals\n[T\nk=v\n=nameless\n[U]\nx=\"open");
        // The literal is split because the "e" after \x9f would otherwise count as one more hex
        // digit.
        QTest::newRow("UTF-8") << QByteArray("[S]\nt=Gr\xc3\xbc\xc3\x9f"
                                             "e \xf0\x9f\x91\x8d\n");
        QTest::newRow("duplicates") << QByteArray("[S]\na=1\n[T]\nb=2\n[S]\na=3\n");
        QTest::newRow("slashes") << QByteArray("[/S//x/]\n/a//b/=1\n");
        QTest::newRow("empty and blank") << QByteArray("[S]\na=\nb=   \nc=\"\"\n");
    }
    void readsAsQSettingsDoes()
    {
        QFETCH(QByteArray, bytes);
        const QVariantMap expected = ByQSettings(FDir.path(), bytes);
        const QVariantMap ours = WithoutOddKeys(ByOurs(bytes), expected);
        QVERIFY2(SameMaps(ours, expected),
            qPrintable(u"ours:\n"_s + Describe(ours) + u"\nQSettings:\n"_s + Describe(expected)));
    }

    // The result is compared with the values put in, types included, so a text with a comma must
    // come back as a text and not as a list. The fixed seed gives the same strings on every run.
    void readsWhatQSettingsWrites()
    {
        // Random strings of every awkward kind, written by QSettings and read back by ours.
        QRandomGenerator random(20261218);
        const QString alphabet = u" \t\r\n\"\\,;=#[]%@/abcXYZ019\u00e9\u00ff\u0100\u20ac\U0001F44D\x01\x7f"_s;
        for (int round = 0; round < 200; ++round) {
            const QString name = FDir.filePath(u"written%1.ini"_s.arg(round));
            QVariantMap values;
            {
                QSettings ini(name, QSettings::IniFormat);
                for (int n = 0; n < 5; ++n) {
                    QString text;
                    const int length = static_cast<int>(random.bounded(12));
                    for (int c = 0; c < length; ++c)
                        text += alphabet[static_cast<qsizetype>(
                            random.bounded(static_cast<int>(alphabet.size())))];
                    // The alphabet is indexed by UTF-16 unit, so either half of the emoji could be
                    // drawn alone. Both halves are replaced, even where they happen to meet: such
                    // a pair becomes "xy".
                    text.replace(QChar(0xD83D), u'x').replace(QChar(0xDC4D), u'y'); // whole characters only
                    const QString key = (n % 2 ? u"SETTINGS/"_s : u"SCHEMES/"_s) + QString::number(n);
                    ini.setValue(key, text);
                    values.insert(key, text);
                }
                ini.sync();
                QCOMPARE(ini.status(), QSettings::NoError);
            }
            QFile file(name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const TIniText text = ParseIniText(bytes);
            QVERIFY(!text.FormatError);
            const QVariantMap ours = ByOurs(bytes);
            QVERIFY2(SameMaps(ours, values), bytes.constData());
        }
    }

    // The key shows that the mark was passed over: "SETTINGS/TEXT" can only come out if the
    // section header right behind the three bytes was recognised.
    void byteOrderMarkIsSkipped()
    {
        const TIniText text = ParseIniText("\xef\xbb\xbf[SETTINGS]\nTEXT=t\n");
        QVERIFY(!text.FormatError);
        QCOMPARE(text.Entries.size(), 1);
        QCOMPARE(text.Entries[0].Key, u"SETTINGS/TEXT"_s);
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_ini_text.moc"
