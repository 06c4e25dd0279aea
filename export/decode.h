// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading our own output back: which format a text is in, its plain text, the colour of every
// character and, where the output carries it, the record of the text, the four colours and the
// blend type. Decoding is strict: a text that is not wholly one of our outputs is plain text.
#pragma once

#include "export/formats.h"

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

struct TDecodedCharacter {
    QString Text; // one character (grapheme cluster)
    TColor Color;
    friend bool operator==(const TDecodedCharacter &, const TDecodedCharacter &) = default;
};

// The record of the `font` format's LUMIWEFT tag or of the record attributes of the other HTML
// formats.
struct TDecodedRecord {
    QString Text;
    TColor Colors[4] = {};
    TBlendType Blend = btTwoColor;
};

struct TDecodedOutput {
    // The format the text was recognised as; none for anything else (then Text is the input).
    std::optional<TOutputFormat> Format;
    QString Text;
    // Every character with its colour, in order (empty when Format is none). For `css`, which
    // carries the gradient's stops only, the colours are the sequence those stops give; for
    // `ansi256` they are the palette's colours.
    std::vector<TDecodedCharacter> Characters;
    std::optional<TDecodedRecord> Record;
};

// Decodes UTF-8 (bytes that are not UTF-8 are taken as plain text, with U+FFFD for what is not).
// The HTML clipboard document of an HTML output is read through its fragment.
//
// The `font` record writes TYPE="0" for every blend type; the blend type is found instead as the
// one whose colour sequence (for the record's colours, in either blend space) gives the colours of
// the elements, TYPE when none does.
TDecodedOutput DecodeOutput(QByteArrayView utf8);
