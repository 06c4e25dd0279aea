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

    qsizetype Length() const { return static_cast<qsizetype>(Bounds.size()) - 1; }
};

// Splits the text and takes its colour sequence; without `characters`, only the text and the
// options are kept (Bounds and Sequence stay empty), for a format that writes the text whole.
TOutputDescription DescribeOutput(const QString &text, const TOutputOptions &options, bool characters = true);
