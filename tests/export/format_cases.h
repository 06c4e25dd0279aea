// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the format tests share: the cases (texts, blend types, options), a character-by-character
// reading of a decoded output, and the colours each character must have: those of the font
// output, with merging those where a space takes the colour of the characters before it.
#pragma once

#include "export/formats.h"
#include "text/characters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace FormatCases {

using namespace Qt::StringLiterals;

// What a consumer read back: the text and, per UTF-16 unit, its colour and style.
struct TDecoded {
    QString Text;
    QList<TColor> Colors;
    QList<bool> Bold;
    QList<bool> Italic;
    QString Error; // not empty when the output did not parse

    void Append(const QString &text, TColor color, bool bold = false, bool italic = false)
    {
        Text += text;
        for (qsizetype k = 0; k < text.size(); ++k) {
            Colors << color;
            Bold << bold;
            Italic << italic;
        }
    }
};

// One colour per character of text, from a per-unit reading; every unit of a character must
// carry the same colour (a character is never cut apart).
inline QList<TColor> CharacterColors(const TDecoded &decoded, QString *problem = nullptr)
{
    QList<TColor> colors;
    const std::vector<qsizetype> bounds = CharacterBounds(decoded.Text);
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const TColor first = decoded.Colors.value(bounds[k]);
        for (qsizetype u = bounds[k]; u < bounds[k + 1]; ++u)
            if (decoded.Colors.value(u) != first && problem)
                *problem = u"character %1 is cut between two colours"_s.arg(k + 1);
        colors << first;
    }
    return colors;
}

inline bool IsSpaceText(QStringView character)
{
    if (character.isEmpty())
        return false;
    for (QChar c : character)
        if (!c.isSpace())
            return false;
    return true;
}

// The colour sequence of the description's text, taken as the window takes it: the text split
// by CharacterBounds, the colours of BuildColorSequence, both held whole.
inline std::vector<TCharColor> ReferenceSequence(const TOutputDescription &d)
{
    const auto length = static_cast<std::int32_t>(CharacterCount(d.Text));
    const TColor *c = d.Options.Colors;
    return BuildColorSequence(length, c[0], c[1], c[2], c[3], d.Options.Blend, d.Options.Space);
}

// The colours the characters of the text must show: one per character, from the colour
// sequence; with merging, a space shows the colour of the character before it, and spaces that
// open the text that of the first other character.
inline QList<TColor> ExpectedColors(const TOutputDescription &d)
{
    const std::vector<qsizetype> bounds = CharacterBounds(d.Text);
    const std::vector<TCharColor> sequence = ReferenceSequence(d);
    QList<TColor> colors;
    const auto length = static_cast<qsizetype>(bounds.size()) - 1;
    for (qsizetype k = 0; k < length; ++k)
        colors << sequence[static_cast<std::size_t>(k)].Color;
    if (!d.Options.Merge)
        return colors;
    const auto character = [&](qsizetype k) {
        return QStringView(d.Text).mid(bounds[static_cast<std::size_t>(k)],
            bounds[static_cast<std::size_t>(k + 1)] - bounds[static_cast<std::size_t>(k)]);
    };
    qsizetype firstOther = 0;
    while (firstOther < length && IsSpaceText(character(firstOther)))
        ++firstOther;
    for (qsizetype k = 0; k < length; ++k) {
        if (!IsSpaceText(character(k)))
            continue;
        if (k < firstOther)
            colors[k] = firstOther < length ? colors[firstOther] : colors[0];
        else
            colors[k] = colors[k - 1];
    }
    return colors;
}

// The text as a format can carry it: the Minecraft section format cannot show a section sign, and
// the terminal formats show no control characters; both write U+FFFD in their place.
inline QString Carried(const QString &text, TOutputFormat format)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
        if ((format == TOutputFormat::McSection && u == 0x00A7)
            || ((format == TOutputFormat::Ansi || format == TOutputFormat::Ansi256) && control))
            out += QChar(0xFFFD);
        else
            out += c;
    }
    return out;
}

struct TCase {
    const char *Name;
    QString Text;
    TBlendType Blend;
};

// Texts that try every path: plain words, spaces at both ends, characters of several units,
// what each syntax must escape, and texts shorter than the colour sequence.
inline const QList<TCase> &Cases()
{
    static const QList<TCase> cases {
        { "words, two-color", u"Welcome to the Lumiweft."_s, btTwoColor },
        { "spaces at both ends, fan-out", u"  Lumi  weft  "_s, btFanOut },
        { "clusters, interleaved", u"e\u0301漢👍🏽🇩🇪 👨‍👩‍👧x"_s, btInterleaved },
        { "syntax characters, fan-in", u"<b>&amp;\"'\\ [b]x[/b] &a &#123456 §a <#ff0000> {\"t\":1}"_s,
            btFanIn },
        { "three-color, odd", u"abcdefg"_s, btThreeColor },
        { "one character", u"x"_s, btTwoColor },
        { "two characters, three-color", u"xy"_s, btThreeColor },
        { "only spaces", u"   "_s, btInterleaved },
        { "empty", QString(), btTwoColor },
    };
    return cases;
}

inline TOutputDescription Describe(const TCase &c, bool merge, bool font = false)
{
    TOutputOptions options;
    options.Colors[0] = MakeColor(255, 40, 0);
    options.Colors[1] = MakeColor(10, 200, 30);
    options.Colors[2] = MakeColor(0, 60, 250);
    options.Colors[3] = MakeColor(250, 250, 5);
    options.Blend = c.Blend;
    options.Merge = merge;
    options.IncludeFont = font;
    options.Bold = options.Italic = font;
    options.FontName = u"Liberation Sans"_s;
    options.FontSize = 14;
    return DescribeOutput(c.Text, options);
}

// An exact output: the worked example in every format, then each wrapper and rule once. Option
// holds "font" (bold italic "Liberation 'Sans\\" at 14 points), "tag" and "three" (three-color).
struct TExactCase {
    const char *Name;
    TOutputFormat Format;
    QString Text;
    QString Option;
    QByteArray Expected;
};
QList<TExactCase> ExactCases();

} // namespace FormatCases
