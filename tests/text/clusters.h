// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the tests of characters measure against: ICU's own answer (a fresh character break
// iterator walked over the whole text), the contexts in which character splitting has gone wrong
// before, and random mixtures of the kinds of code point that make clusters.
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <unicode/ubrk.h>
#include <unicode/utypes.h>
#include <utility>
#include <vector>

namespace clusters {

inline std::vector<qsizetype> IcuBounds(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iterator = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()),
        static_cast<std::int32_t>(text.size()), &status);
    std::vector<qsizetype> bounds;
    if (U_SUCCESS(status))
        for (std::int32_t at = ubrk_first(iterator); at != UBRK_DONE; at = ubrk_next(iterator))
            bounds.push_back(at);
    ubrk_close(iterator);
    return bounds;
}

inline QStringList Split(const QString &text, const std::vector<qsizetype> &bounds)
{
    QStringList characters;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
        characters << text.mid(bounds[k], bounds[k + 1] - bounds[k]);
    return characters;
}

// "U+0915 U+0301", for messages.
inline QString CodePoints(const QString &text)
{
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    return points.join(QLatin1Char(' '));
}

struct TContext {
    QString Name;
    QStringList Characters; // the text is these, joined
};

// The contexts in which splitting has gone wrong: flags after an emoji; emoji with skin tones,
// ZWJ sequences and presentation selectors after words of Indic and South-East Asian scripts,
// directly and across a space; marks on Indic letters; surrogates.
inline std::vector<TContext> Contexts()
{
    const QString thumb = QStringLiteral(u"👍🏽");
    const QString family = QStringLiteral(u"👨‍👩‍👧‍👦");
    const QString heart = QStringLiteral(u"\u2764\uFE0F");
    const QString us = QStringLiteral(u"🇺🇸");
    const QString gb = QStringLiteral(u"🇬🇧");
    const QString fr = QStringLiteral(u"🇫🇷");
    std::vector<TContext> table {
        { QStringLiteral("flags after an emoji"), { QStringLiteral(u"🎉"), us, gb, fr } },
        { QStringLiteral("an odd regional indicator stays alone"), { us, QStringLiteral(u"🇬") } },
        { QStringLiteral("skin tones"),
            { QStringLiteral(u"👍🏻"), QStringLiteral(u"👍🏿"), QStringLiteral(u"a") } },
        { QStringLiteral("ZWJ family"), { family } },
        { QStringLiteral("ZWJ with a skin tone"),
            { QStringLiteral(u"👩🏽‍💻"), QStringLiteral(u"!") } },
        { QStringLiteral("heart with its presentation selector"),
            { QStringLiteral(u"I"), QStringLiteral(u" "), heart, QStringLiteral(u" "),
                QStringLiteral(u"u") } },
        { QStringLiteral("acute accent on KA"), { QStringLiteral(u"\u0915\u0301") } },
        { QStringLiteral("vowel sign and accent on KA"),
            { QStringLiteral(u"\u0915\u093F\u0301"), QStringLiteral(u"\u0916") } },
        { QStringLiteral("accent on a Bengali letter after a Tamil word"),
            { QStringLiteral(u"\u0BA4"), QStringLiteral(u"\u0BB2\u0BCD"), QStringLiteral(u"\u0995\u0301") } },
        { QStringLiteral("unpaired high surrogate before a pair"),
            { QString(QChar(0xD83D)), QStringLiteral(u"👍"), QString(QChar(0xDC4D)) } },
        { QStringLiteral("unassigned supplementary code point after a Gujarati letter"),
            { QString(QChar(0x0A8D)), QString(QChar(0xD9D9)) + QChar(0xDDDD) } },
        { QStringLiteral("CR LF"), { QStringLiteral(u"\u0915"), QStringLiteral(u"\r\n"), thumb } },
    };
    // Words without conjuncts, so that their own clusters are the same under every edition of
    // the rules: Devanagari, Bengali, Tamil, Thai, Khmer, Myanmar (whose vowel sign AA is by the
    // rules a character of its own).
    const std::vector<std::pair<QString, QStringList>> words {
        { QStringLiteral("Devanagari"),
            { QStringLiteral(u"\u0928"), QStringLiteral(u"\u092E"), QStringLiteral(u"\u0915\u093F") } },
        { QStringLiteral("Bengali"),
            { QStringLiteral(u"\u0995"), QStringLiteral(u"\u09B2"), QStringLiteral(u"\u09AE") } },
        { QStringLiteral("Tamil"),
            { QStringLiteral(u"\u0B95"), QStringLiteral(u"\u0B9F"), QStringLiteral(u"\u0BB2\u0BCD") } },
        { QStringLiteral("Thai"),
            { QStringLiteral(u"\u0E2A"), QStringLiteral(u"\u0E27\u0E31"), QStringLiteral(u"\u0E14\u0E35") } },
        { QStringLiteral("Khmer"),
            { QStringLiteral(u"\u1781"), QStringLiteral(u"\u1798\u17C2"), QStringLiteral(u"\u179A") } },
        { QStringLiteral("Myanmar"),
            { QStringLiteral(u"\u1019\u103C"), QStringLiteral(u"\u1014\u103A"), QStringLiteral(u"\u1019"),
                QStringLiteral(u"\u102C") } },
    };
    const std::vector<std::pair<QString, QString>> emoji {
        { QStringLiteral("skin tone"), thumb },
        { QStringLiteral("ZWJ family"), family },
        { QStringLiteral("heart"), heart },
        { QStringLiteral("flag"), us },
    };
    for (const auto &[script, word] : words) {
        for (const auto &[kind, e] : emoji) {
            table.push_back({ kind + QStringLiteral(" right after a ") + script + QStringLiteral(" word"),
                word + QStringList { e } });
            table.push_back(
                { kind + QStringLiteral(" after a ") + script + QStringLiteral(" word and a space"),
                    word + QStringList { QStringLiteral(" "), e, e } });
        }
    }
    return table;
}

// Random texts of up to maxPieces pieces: Latin letters, spaces and line ends, combining marks
// and joiners, emoji with their modifiers and selectors, regional indicators, letters and signs
// of Indic, Thai, Khmer and Myanmar scripts, Hangul jamo, prepended marks, and (when asked)
// surrogates without a partner.
inline QString RandomMixture(QRandomGenerator &random, int maxPieces, bool loneSurrogates)
{
    static const QStringList pieces {
        // Latin, spaces, line ends
        QStringLiteral(u"a"),
        QStringLiteral(u"Z"),
        QStringLiteral(u"\u00E9"),
        QStringLiteral(u" "),
        QStringLiteral(u"\r"),
        QStringLiteral(u"\n"),
        QStringLiteral(u"!"),
        // marks, joiners, selectors
        QStringLiteral(u"\u0301"),
        QStringLiteral(u"\u0308"),
        QStringLiteral(u"\u0323"),
        QStringLiteral(u"\u20DD"),
        QStringLiteral(u"\u200C"),
        QStringLiteral(u"\u200D"),
        QStringLiteral(u"\uFE0F"),
        QStringLiteral(u"\uFE0E"),
        // emoji, skin tones, tags
        QStringLiteral(u"👍"),
        QStringLiteral(u"🏽"),
        QStringLiteral(u"🏻"),
        QStringLiteral(u"👨"),
        QStringLiteral(u"👩"),
        QStringLiteral(u"👧"),
        QStringLiteral(u"\u2764"),
        QStringLiteral(u"🎉"),
        QStringLiteral(u"💻"),
        QStringLiteral(u"\u261D"),
        QStringLiteral(u"🏴"),
        QStringLiteral(u"\U000E0067"),
        QStringLiteral(u"\U000E007F"),
        // regional indicators
        QStringLiteral(u"🇺"),
        QStringLiteral(u"🇸"),
        QStringLiteral(u"🇬"),
        QStringLiteral(u"🇧"),
        QStringLiteral(u"🇫"),
        QStringLiteral(u"🇷"),
        // Devanagari, Bengali, Tamil
        QStringLiteral(u"\u0915"),
        QStringLiteral(u"\u093F"),
        QStringLiteral(u"\u094D"),
        QStringLiteral(u"\u0902"),
        QStringLiteral(u"\u0995"),
        QStringLiteral(u"\u09BE"),
        QStringLiteral(u"\u09CD"),
        QStringLiteral(u"\u0BA4"),
        QStringLiteral(u"\u0BCD"),
        QStringLiteral(u"\u0BCA"),
        // Thai, Khmer, Myanmar
        QStringLiteral(u"\u0E01"),
        QStringLiteral(u"\u0E31"),
        QStringLiteral(u"\u0E33"),
        QStringLiteral(u"\u0E40"),
        QStringLiteral(u"\u1780"),
        QStringLiteral(u"\u17D2"),
        QStringLiteral(u"\u17BE"),
        QStringLiteral(u"\u1000"),
        QStringLiteral(u"\u103C"),
        QStringLiteral(u"\u103A"),
        // Hangul jamo and a syllable, prepended marks
        QStringLiteral(u"\u1100"),
        QStringLiteral(u"\u1161"),
        QStringLiteral(u"\u11A8"),
        QStringLiteral(u"\uAC00"),
        QStringLiteral(u"\u0600"),
        QStringLiteral(u"\U000110BD"),
    };
    static const QStringList surrogates { QString(QChar(0xD83D)), QString(QChar(0xDC4D)) };
    const int count = 1 + static_cast<int>(random.bounded(maxPieces));
    QString text;
    for (int k = 0; k < count; ++k) {
        if (loneSurrogates && random.bounded(12) == 0)
            text += surrogates[static_cast<qsizetype>(random.bounded(2))];
        else
            text += pieces[static_cast<qsizetype>(random.bounded(static_cast<quint32>(pieces.size())))];
    }
    return text;
}

} // namespace clusters
