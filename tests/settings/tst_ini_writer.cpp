// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The INI text made in memory is the text QSettings writes for the same values: hand-picked
// cases for every escape and form, then many values made at random from the characters and
// types where the two could part.
#include "settings/ini_writer.h"

#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using TValues = QMap<QString, QVariant>;
// The alias gives the map type a name without a comma; written out, the comma would split the
// macro's argument in two.
Q_DECLARE_METATYPE(TValues)

class TestIniWriter : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // Number of the last file made. It is raised before use, so the first file is case1.ini and no
    // two calls share a file.
    int FFile = 0;

    // Gives the reference bytes: QSettings writes the values to a new file, which is read back
    // raw. Trouble with the file itself ends the program through qFatal, since QVERIFY returns
    // without a value and cannot be used in a function that returns one.
    QByteArray ThroughQSettings(const TValues &values)
    {
        const QString name = FDir.filePath(QStringLiteral("case%1.ini").arg(++FFile));
        {
            QSettings ini(name, QSettings::IniFormat);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                ini.setValue(it.key(), it.value());
            // Writing happens here at the latest, so the status checked next covers it.
            ini.sync();
            if (ini.status() != QSettings::NoError)
                qFatal("QSettings could not write %s", qPrintable(name));
        }
        QFile file(name);
        if (!file.exists()) // nothing to write: QSettings makes no file
            return {};
        if (!file.open(QIODevice::ReadOnly))
            qFatal("%s cannot be read back", qPrintable(name));
        return file.readAll();
    }

    // Joins 0 to most pieces; the upper bound of bounded is exclusive, hence the + 1. A piece can
    // be longer than one character, as "@ByteArray(" is, so most does not limit the length of the
    // text.
    static QString RandomText(QRandomGenerator &random, const QStringList &pieces, int most)
    {
        QString text;
        for (int n = random.bounded(most + 1); n > 0; --n)
            text += pieces[random.bounded(static_cast<int>(pieces.size()))];
        return text;
    }

private slots:
    // The rows name only the values to store; the expected text is made by QSettings when the test
    // runs, so a new case needs no hand-written INI text.
    void sameAsQSettings_data()
    {
        QTest::addColumn<TValues>("values");
        const auto one = [](const QString &key, const QVariant &value) { return TValues { { key, value } }; };
        QTest::newRow("nothing") << TValues {};
        QTest::newRow("the store's two sections") << TValues { { u"SETTINGS/TEXT"_s, u"Welcome"_s },
            { u"SETTINGS/COLOR1"_s, u"-1"_s }, { u"SCHEMES/0"_s, u"1 2 3 4 0 Ocean Glow"_s },
            { u"SCHEMES/10"_s, u"x"_s }, { u"SCHEMES/2"_s, u"y"_s } };
        // QSettings keeps keys without a section under [General], so a real section of that name
        // has to be written differently. The four keys would show any mix-up between the two.
        QTest::newRow("top level and General") << TValues { { u"top"_s, u"1"_s }, { u"General/a"_s, u"2"_s },
            { u"general/b"_s, u"3"_s }, { u"%General/c"_s, u"4"_s } };
        // Without the extra slashes "/S//a/" and "S/a" are one key. The map hands over "/S//a/"
        // first, as "/" sorts before "S", so "2" should replace "1".
        QTest::newRow("slashes doubled and at the ends")
            << TValues { { u"/S//a/"_s, u"1"_s }, { u"S/a"_s, u"2"_s }, { u"S/b/c"_s, u"3"_s } };
        QTest::newRow("a key of slashes only") << one(u"//"_s, u"v"_s);
        QTest::newRow("escaped key characters") << one(u"S p%c\\e/k\u00e9y\u20ac=;"_s, u"v"_s);
        QTest::newRow("blanks at either end") << one(u"S/k"_s, u" padded "_s);
        QTest::newRow("separators quote") << one(u"S/k"_s, u"a;b,c=d"_s);
        QTest::newRow("quotes and backslashes") << one(u"S/k"_s, u"say \"hi\" \\ there"_s);
        QTest::newRow("control characters") << one(u"S/k"_s, u"\a\b\f\n\r\t\v\x01\x1f\x7f"_s);
        // The literal is broken after \0 because "\012" would be read as a single octal escape, a
        // line feed.
        QTest::newRow("NUL then hex digits") << one(u"S/k"_s,
            QString(u"a\0"
                    "12fg\0G"_s));
        // Broken for a like reason: "\x01abc" would be one long hex escape.
        QTest::newRow("hex escape then hex digits") << one(u"S/k"_s,
            u"\x01"
            "abc"_s);
        QTest::newRow("at signs") << TValues { { u"S/a"_s, u"@"_s }, { u"S/b"_s, u"@@x"_s },
            { u"S/c"_s, u"@Invalid()"_s }, { u"S/d"_s, u"@ByteArray(x)"_s } };
        QTest::newRow("non-ASCII") << one(u"S/k"_s, u"\u00e9\u00ff\u0100\u20ac\ufeff\uffff"_s);
        QTest::newRow("surrogate pair") << one(u"S/k"_s, u"\U0001F600"_s);
        // Built from QChar because a string literal may not name half a surrogate pair. In the
        // last value a line feed keeps the two halves apart, so they never form a character.
        QTest::newRow("lone surrogates") << TValues { { u"S/a"_s, QString(QChar(0xD800)) + u"x"_s },
            { u"S/b"_s, QString(QChar(0xDC00)) }, { u"S/c"_s, u"x"_s + QChar(0xD83D) },
            { u"S/d"_s, QString(QChar(0xD83D)) + u"\n"_s + QChar(0xDE00) } };
        QTest::newRow("lists") << TValues { { u"S/empty"_s, QStringList {} },
            { u"S/one"_s, QStringList { u"a"_s } }, { u"S/two"_s, QStringList { u"a b"_s, u" c"_s } },
            { u"S/at"_s, QStringList { u"@x"_s, u"y"_s } },
            { u"S/variants"_s, QVariantList { 1, u"x"_s, QByteArray("b") } },
            { u"S/one variant"_s, QVariantList { 7 } } };
        // The length 5 is given because the bytes contain a NUL, where a plain C string would end.
        // The shifted 1 needs more than 32 bits.
        QTest::newRow("other types") << TValues { { u"S/bytes"_s, QByteArray("a\x80\xff\0z", 5) },
            { u"S/rect"_s, QRect(1, -2, 30, 40) }, { u"S/size"_s, QSize(5, 6) },
            { u"S/point"_s, QPoint(-7, 8) }, { u"S/int"_s, -12 }, { u"S/double"_s, 0.1 },
            { u"S/bool"_s, true }, { u"S/long"_s, qlonglong(1) << 40 }, { u"S/date"_s, QDate(2026, 12, 18) },
            { u"S/time"_s, QDateTime(QDate(2026, 12, 18), QTime(21, 30), Qt::UTC) },
            { u"S/invalid"_s, QVariant() } };
    }
    // The whole text is compared byte for byte, so the order of sections and keys and the line
    // ends count too, not just what a reader would make of them.
    void sameAsQSettings()
    {
        QFETCH(TValues, values);
        QCOMPARE(WriteIniText(values), ThroughQSettings(values));
    }

    // Makes 40 stores of up to 50 values each. The seed is fixed, so a round that fails fails
    // again on the next run.
    void randomValuesSameAsQSettings()
    {
        // Hex digits stand beside control characters on purpose: after an escape such as \x1 a
        // following "f" could be read as part of it, while "G" could not.
        const QStringList pieces { u"a"_s, u"Z"_s, u"0"_s, u"9"_s, u"f"_s, u"G"_s, u" "_s, u";"_s, u","_s,
            u"="_s, u"\""_s, u"\\"_s, QString(QChar(0)), u"\a"_s, u"\n"_s, u"\r"_s, u"\t"_s, u"\x01"_s,
            u"\x1f"_s, u"\x7f"_s, u"\u0080"_s, u"\u00e9"_s, u"\u00ff"_s, u"\u0100"_s, u"\u20ac"_s,
            u"\U0001F600"_s, QString(QChar(0xD800)), QString(QChar(0xDC00)), u"@"_s, u"%"_s, u"/"_s, u"["_s,
            u"]"_s, u"#"_s, u"\ufeff"_s, u"@ByteArray("_s, u"@Variant("_s, u")"_s };
        const QStringList sections { u"SETTINGS"_s, u"SCHEMES"_s, u"General"_s, u"general"_s, u"a b"_s,
            u"\u00e9"_s, QString() };
        QRandomGenerator random(20261218);
        for (int round = 0; round < 40; ++round) {
            TValues values;
            for (int n = 0; n < 50; ++n) {
                const QString section = sections[random.bounded(static_cast<int>(sections.size()))];
                QString key = RandomText(random, pieces, 3);
                // An empty key is no use to QSettings, so it becomes "k". Several values of a
                // round can end up with the same key; the last one inserted stays, and the store
                // then has fewer than 50.
                if (key.isEmpty())
                    key = u"k"_s;
                if (!section.isEmpty())
                    key = section + u'/' + key;
                QVariant value;
                // One value in ten each is a string list, a variant list or raw bytes; the other
                // seven are plain text.
                switch (random.bounded(10)) {
                case 0:
                    value = QStringList { RandomText(random, pieces, 4), RandomText(random, pieces, 4) };
                    break;
                case 1:
                    value = QVariantList { RandomText(random, pieces, 4) };
                    break;
                case 2: {
                    QByteArray bytes;
                    for (int b = random.bounded(6); b > 0; --b)
                        bytes += static_cast<char>(random.bounded(256));
                    value = bytes;
                    break;
                }
                default:
                    value = RandomText(random, pieces, 8);
                }
                values.insert(key, value);
            }
            const QByteArray ours = WriteIniText(values);
            const QByteArray theirs = ThroughQSettings(values);
            if (ours != theirs) {
                qsizetype at = 0;
                while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
                    ++at;
                // Shows 60 bytes from 20 before the first difference. Near the start the window
                // shrinks: at byte 5, mid(-15, 60) gives the first 45. The two texts go into one
                // arg call because they are full of percent signs, and a second call would take
                // something like %1F for a placeholder.
                QFAIL(qPrintable(
                    QStringLiteral("round %1 differs at byte %2:\n  ours   %3\n  theirs %4")
                        .arg(round)
                        .arg(at)
                        .arg(QString::fromLatin1(ours.mid(at - 20, 60).toPercentEncoding(" =[]\n")),
                            QString::fromLatin1(theirs.mid(at - 20, 60).toPercentEncoding(" =[]\n")))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestIniWriter)
#include "tst_ini_writer.moc"
