// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The output formats: one table with a row per format (its name, its menu caption, whether it is
// HTML, and its encoder), and the calls that write a description of the output (output.h) in a
// format. A new format is one encoder and one row.
//
// Every format writes the characters of the text in sequence order with the colours of the colour
// sequence. Only `font`, the default, writes entries past the end of a short text (as empty
// elements) and leaves its text unescaped; every other format writes only characters and escapes
// what its syntax needs. With merging on, neighbouring characters of one colour share one element
// or code, and a space takes the colour of the run before it.
#pragma once

#include "export/output.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <span>
#include <string_view>

enum class TOutputFormat {
    Font,
    Span,
    Accessible,
    Css,
    BBCode,
    MiniMessage,
    McAmpersand,
    McSection,
    McJson,
    Ansi,
    Ansi256,
};

// Receives the output piece by piece; the pieces, joined, are the output.
using OutputSink = std::function<void(QByteArrayView)>;

namespace OutputWriting {
class TWriter;
}
using TEncoder = char *(*)(const TOutputDescription &description, OutputWriting::TWriter &writer, char *out);

struct TFormatRow {
    TOutputFormat Format;
    std::string_view Name; // on the command line and in the settings
    std::string_view Caption; // the menu item
    std::string_view Summary; // one line of --help
    bool Html; // goes on the clipboard as HTML too
    int BytesPerCharacter; // the fixed bytes of one unmerged character, with room to spare
    TEncoder Encode;
    // Whether the encoder reads the characters and the colour sequence; one that writes the text
    // whole needs neither, and its description need not split the text.
    bool ReadsCharacters = true;
};

// The rows, in menu order; the first is the default.
std::span<const TFormatRow> OutputFormats();
const TFormatRow &FormatRow(TOutputFormat format);
// The row of that name, or nullptr.
const TFormatRow *FindOutputFormat(std::string_view name);
// "font, span, ..." in table order.
std::string OutputFormatNames();

// The output as UTF-8, with no line break and no terminating zero.
QByteArray BuildOutput(const TOutputDescription &description, TOutputFormat format);
// The same output in one array with what wraps it: `room` bytes in front, left unset for the
// caller to fill, and suffix behind. Nothing is copied once written.
QByteArray BuildOutput(
    const TOutputDescription &description, TOutputFormat format, qsizetype room, QByteArrayView suffix = {});
// The same output in consecutive pieces of a few hundred kilobytes, never held whole.
void WriteOutput(const TOutputDescription &description, TOutputFormat format, const OutputSink &sink);

// How long an output is: code points and UTF-8 bytes.
struct TOutputLength {
    qint64 CodePoints = 0;
    qint64 Bytes = 0;
    friend bool operator==(const TOutputLength &, const TOutputLength &) = default;
};
TOutputLength MeasureOutput(const TOutputDescription &description, TOutputFormat format);
TOutputLength MeasureText(QByteArrayView utf8);

// The index 16 .. 255 of the xterm 256-colour palette nearest to color: the 6 x 6 x 6 cube
// (16 .. 231, levels 0, 95, 135, 175, 215, 255) and the grey ramp (232 .. 255, 8 + 10k), by the
// squared Euclidean distance of the red, green and blue values; of equal distances the lowest
// index wins. The 16 system colours are left out: terminals set them as they please.
int NearestXterm256(TColor color);
// The red, green and blue of a palette index 16 .. 255.
TColor Xterm256Color(int index);
