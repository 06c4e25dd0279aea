// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One description of the output, from which every output format is written: the text split into
// characters (grapheme clusters), the length of the colour sequence, the font wrapper's name,
// size, bold and italic, and the options. Encoders read it and nothing else; they take each
// entry's colour from TColorStream as they reach it, so no colour is stored.
#pragma once

#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <QString>
#include <cstdint>
#include <vector>

struct TOutputOptions {
    TColor Colors[4] = { DefaultColors[0], DefaultColors[1], DefaultColors[2], DefaultColors[3] };
    TBlendType Blend = btTwoColor;
    TBlendSpace Space = TBlendSpace::Srgb; // where the runs' steps are taken
    QString FontName = QStringLiteral("Arial");
    int FontSize = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool IncludeFont = false; // write the font wrapper (and bold and italic)
    bool UseTag = false; // record the text, colours and blend type (HTML formats)
    bool Merge = false; // neighbouring characters of one colour share one element or code
};

struct TOutputDescription {
    QString Text;
    TOutputOptions Options;
    // Where the characters start: character k (0-based) is the UTF-16 units [start k, start k + 1)
    // of CharacterBounds(Text). Bounds holds them as 32-bit offsets, and is empty when every unit
    // is a character of its own (ASCII and Latin-1, CR LF aside); WideBounds holds them instead
    // for a text of 2^31 units or more.
    std::vector<std::int32_t> Bounds;
    std::vector<qsizetype> WideBounds;
    qsizetype Characters = 0;
    // The entries of the colour sequence taken for ColoredLength characters (0 without characters).
    qsizetype ColorEntries = 0;

    qsizetype Length() const { return Characters; }
    qsizetype Entries() const { return ColorEntries; }
};

// Splits the text and counts its colour sequence: about four bytes per character at most besides
// the text, none for a text of ASCII or Latin-1 alone (CR LF aside). Without `characters`, only
// the text and the options are kept (no characters, no entries), for a format that writes the
// text whole.
TOutputDescription DescribeOutput(const QString &text, const TOutputOptions &options, bool characters = true);

// The length the colour sequence is taken for: the characters, at most 2^31 - 1 of them.
std::int32_t ColoredLength(const TOutputDescription &description);
