// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Splitting text into user-perceived characters.
#include "text/characters.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// CharacterBounds gives the start of the text, each inner boundary and the end, so n characters
// come with n + 1 offsets. For u"a\r\nb" the offsets 0, 1, 3, 4 give "a", "\r\n" and "b".
QStringList Split(const QString &text)
{
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    QStringList characters;
    // The test is written as k + 1 < size() because size() is unsigned: size() - 1 would wrap
    // round to a huge number for an empty list. The empty text has the single offset 0, so the
    // loop adds nothing.
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
        characters << text.mid(bounds[k], bounds[k + 1] - bounds[k]);
    return characters;
}

// The reference: Qt's grapheme boundaries, with no shortcut.
std::vector<qsizetype> FinderBounds(const QString &text)
{
    // The finder starts at position 0 and reports only the boundaries after it, so the 0 is put in
    // by hand. Without it the lists could not be compared with those of CharacterBounds.
    std::vector<qsizetype> bounds { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary() returns -1 once the end has been passed, which ends the loop. The end
    // itself is reported as a boundary, so it closes the list; an empty text leaves just the 0.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.push_back(at);
    return bounds;
}

} // namespace

class TstCharacters : public QObject {
    Q_OBJECT

private slots:
    void characters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("plain ASCII") << u"Hi !"_s << QStringList { u"H"_s, u"i"_s, u" "_s, u"!"_s };
        QTest::newRow("CR LF is one character") << u"a\r\nb"_s << QStringList { u"a"_s, u"\r\n"_s, u"b"_s };
        // Seven units make five characters, with boundaries at 0, 2, 3, 5, 6 and 7. Only a CR
        // directly followed by an LF joins it; the LF after a finished pair and the CR at the very
        // end stand alone.
        QTest::newRow("lone CR and LF CR stay apart")
            << u"\r\n\r\r\n\n\r"_s << QStringList { u"\r\n"_s, u"\r"_s, u"\r\n"_s, u"\n"_s, u"\r"_s };
        QTest::newRow("combining accent after ASCII")
            << u"ae\u0301x"_s << QStringList { u"a"_s, u"e\u0301"_s, u"x"_s };
        QTest::newRow("precomposed accent")
            << u"caf\u00e9"_s << QStringList { u"c"_s, u"a"_s, u"f"_s, u"\u00e9"_s };
        QTest::newRow("CJK") << u"漢字"_s << QStringList { u"漢"_s, u"字"_s };
        QTest::newRow("Hangul jamo make one syllable")
            << u"\u1100\u1161\u11A8"_s << QStringList { u"\u1100\u1161\u11A8"_s };
        // The emoji and its skin tone are surrogate pairs, so the first character is four units
        // long and the boundaries are 0, 4 and 5.
        QTest::newRow("emoji with skin tone") << u"👍🏽!"_s << QStringList { u"👍🏽"_s, u"!"_s };
        // Three surrogate pairs and the two joiners between them are eight units in one character.
        QTest::newRow("ZWJ family") << u"a👨‍👩‍👧b"_s
                                    << QStringList { u"a"_s, u"👨‍👩‍👧"_s, u"b"_s };
        // Four regional indicators in a row have no separator; they are taken two at a time from
        // the left, which gives the boundaries 0, 4 and 8.
        QTest::newRow("flags pair up regional indicators") << u"🇩🇪🇫🇷"_s << QStringList { u"🇩🇪"_s, u"🇫🇷"_s };
        {
            // Qt's boundary finder cuts this pair in two; a code point is never cut.
            const QString pair = QString(QChar(0xD9D9)) + QChar(0xDDDD);
            // D9D9 DDDD is the surrogate pair of U+865DD. The expected list is written by hand
            // here because FinderBounds can't serve as the reference for this text.
            QTest::newRow("unassigned supplementary code point after a Gujarati letter")
                << QString(QChar(0x0A8D)) + pair << QStringList { QString(QChar(0x0A8D)), pair };
        }
        QTest::newRow("emoji presentation selector")
            << u"\u2764\uFE0F"_s << QStringList { u"\u2764\uFE0F"_s };
    }
    void characters()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(Split(text), expected);
        // The count and the list of boundaries are separate calls, so they are checked against the
        // same expected list to keep them from drifting apart.
        QCOMPARE(CharacterCount(text), expected.size());
        const std::vector<qsizetype> bounds = CharacterBounds(text);
        QCOMPARE(bounds.front(), 0);
        QCOMPARE(bounds.back(), text.size());
    }

    // The ASCII shortcut must give exactly the boundaries of the full rules.
    void asciiShortcutAgreesWithGraphemeRules()
    {
        // Pairs are enough for ASCII: whether two such characters are parted depends on those two
        // alone, and CR LF is the one pair that stays together. The loops go through all 128 x 128
        // = 16,384 pairs.
        for (char16_t a = 0; a < 0x80; ++a) {
            for (char16_t b = 0; b < 0x80; ++b) {
                const QString text = QString(QChar(a)) + QChar(b);
                if (CharacterBounds(text) != FinderBounds(text))
                    QFAIL(qPrintable(QStringLiteral("differs for U+%1 U+%2").arg(int(a)).arg(int(b))));
            }
        }
        // Ten units that give eight characters: x, CR, CR LF, LF, CR LF, tab, y, CR. It covers
        // what a pair can't show, such as a CR just before a CR LF and a CR as the last unit.
        const QString mixed = u"x\r\r\n\n\r\n\ty\r"_s;
        QCOMPARE(CharacterBounds(mixed), FinderBounds(mixed));
        QCOMPARE(CharacterCount(mixed), qsizetype(FinderBounds(mixed).size() - 1));
    }

    // A text is looked at eight units at a time for what takes it off the Latin-1 shortcut: one
    // unit of that kind, or a CR LF, anywhere in a longer text must be found.
    void shortcutFindsEveryPlace()
    {
        // The text is 24 units long, three groups of eight, and its accented letters are still
        // Latin-1, so nothing but the inserted piece can take it off the shortcut.
        const QString plain = u"plain text, \u00e9t\u00e9 and more"_s;
        // The pieces differ in what gives them away: U+0100 and U+FF00 have a low byte of zero, so
        // only the high byte shows them, while both units of CR LF are plain ASCII and only their
        // order counts.
        for (const QString &odd : { u"\u0301"_s, u"\U0001F44D"_s, u"\u0100"_s, u"\uFF00"_s, u"\r\n"_s })
            for (qsizetype at = 0; at <= plain.size(); ++at) {
                // With at running from 0 to 24 inclusive, the piece lands at each place within a
                // group, across the edges between groups, and at both ends of the text.
                const QString text = plain.left(at) + odd + plain.mid(at);
                const std::vector<qsizetype> expected = FinderBounds(text);
                // None of these texts may go without offsets (only Latin-1 without CR LF does).
                const std::vector<std::int32_t> compact = CompactCharacterBounds(text);
                // The 32-bit offsets are widened before the comparison. An empty compact list
                // fails here too, because the expected list holds at least the 0.
                if (CharacterBounds(text) != expected
                    || std::vector<qsizetype>(compact.begin(), compact.end()) != expected)
                    QFAIL(qPrintable(
                        u"U+%1 at %2"_s.arg(odd.front().unicode(), 4, 16, QLatin1Char('0')).arg(at)));
            }
    }

    void longTexts_data()
    {
        // A unit must not join up with the next copy of itself, or the count would no longer be
        // unitCharacters times the repeats. The third unit ends in a skin tone and starts with a
        // letter, so its copies stay apart.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qsizetype>("unitCharacters");
        QTest::newRow("ASCII") << u"ab"_s << qsizetype(2);
        QTest::newRow("CR LF") << u"\r\n"_s << qsizetype(1);
        QTest::newRow("accent and emoji") << u"e\u0301👍🏽"_s << qsizetype(2);
    }
    void longTexts()
    {
        QFETCH(QString, unit);
        QFETCH(qsizetype, unitCharacters);
#ifdef LUMIWEFT_SANITIZED
        // A sanitized build runs much slower, so it gets a tenth of the repeats; the expected
        // values are worked out from this number and need no change.
        const qsizetype repeats = 50'000;
#else
        const qsizetype repeats = 500'000;
#endif
        const QString text = unit.repeated(repeats);
        QCOMPARE(CharacterCount(text), unitCharacters * repeats);
        const std::vector<qsizetype> bounds = CharacterBounds(text);
        // One more offset than characters: the last unit at 500,000 repeats is 3,000,000 units
        // long, has 1,000,000 characters and needs 1,000,001 offsets.
        QCOMPARE(qsizetype(bounds.size()), unitCharacters * repeats + 1);
        QCOMPARE(bounds.back(), text.size());
    }
};

QTEST_GUILESS_MAIN(TstCharacters)
#include "tst_characters.moc"
