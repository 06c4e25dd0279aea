// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One description of the output, from which every output format is written: the text split into
// characters (grapheme clusters), the colour of every entry of the colour sequence, the font
// wrapper's name, size, bold and italic, and the options. Encoders read it and nothing else.
#pragma once

#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <QString>
#include <cstdint>
#include <vector>

struct TOutputOptions {
    TColor Colors[4] = { 65280, 12632256, 16711680, 12632256 };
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
    // CharacterBounds(Text): character k (1-based) is the units [Bounds[k - 1], Bounds[k]).
    std::vector<qsizetype> Bounds;
    // One entry per position, 1 .. M in order; positions past Length() carry no character.
    std::vector<TCharColor> Sequence;
    TOutputOptions Options;
    // The compact form (DescribeCompactOutput): Sequence stays empty and the encoders take each
    // position's colour as they reach it; the characters are CompactBounds (32-bit offsets), or,
    // when that is empty too, every UTF-16 unit of the text, or Bounds for a text too long for
    // 32-bit offsets.
    bool Compact = false;
    std::vector<std::int32_t> CompactBounds;
    qsizetype CompactLength = 0; // characters
    qsizetype CompactEntries = 0; // entries of the colour sequence

    qsizetype Length() const { return Compact ? CompactLength : static_cast<qsizetype>(Bounds.size()) - 1; }
    // The number of entries of the colour sequence (0 without characters).
    qsizetype Entries() const { return Compact ? CompactEntries : static_cast<qsizetype>(Sequence.size()); }
};

// Splits the text and takes its colour sequence; without `characters`, only the text and the
// options are kept (Bounds and Sequence stay empty), for a format that writes the text whole.
TOutputDescription DescribeOutput(const QString &text, const TOutputOptions &options, bool characters = true);

// The same output in less memory, for a long text written once: about four bytes per character
// at most besides the text, none for a text of ASCII or Latin-1 alone (CR LF aside). Every format
// writes from it exactly what it writes from DescribeOutput's description.
TOutputDescription DescribeCompactOutput(
    const QString &text, const TOutputOptions &options, bool characters = true);
// The length the colour sequence is taken for: the characters, at most 2^31 - 1 of them.
std::int32_t ColoredLength(const TOutputDescription &description);
