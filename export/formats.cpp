// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/formats.h"

#include "export/encoders.h"

#include <QtGlobal>

#include <array>

using namespace OutputWriting;

namespace {

// The captions are marked for translation: the window's menu shows them in the user's language.
// clang-format off
constexpr std::array<TFormatRow, 11> kFormats { {
    { TOutputFormat::Font, "font", QT_TRANSLATE_NOOP("TfmMain", "&FONT Elements (HTML)"),
      "one FONT element per character (the default)", true, 29, EncodeFont },
    { TOutputFormat::Span, "span", QT_TRANSLATE_NOOP("TfmMain", "&Span Elements (HTML)"),
      "one <span style=\"color:#RRGGBB\"> per character", true, 34, EncodeSpan },
    { TOutputFormat::Accessible, "accessible", QT_TRANSLATE_NOOP("TfmMain", "&Accessible Spans (HTML)"),
      "span, hidden from screen readers beside a visually hidden plain copy", true, 33, EncodeAccessible },
    { TOutputFormat::Css, "css", QT_TRANSLATE_NOOP("TfmMain", "CSS &Gradient (HTML)"),
      "one element with a CSS gradient (alternating types: the odd positions' run)", true, 0, EncodeCss, false },
    { TOutputFormat::BBCode, "bbcode", QT_TRANSLATE_NOOP("TfmMain", "&BBCode"),
      "[color=#RRGGBB]c[/color], for forums", false, 24, EncodeBBCode },
    { TOutputFormat::MiniMessage, "minimessage", QT_TRANSLATE_NOOP("TfmMain", "&MiniMessage"),
      "<#rrggbb>c, for game servers", false, 9, EncodeMiniMessage },
    { TOutputFormat::McAmpersand, "mc-ampersand", QT_TRANSLATE_NOOP("TfmMain", "Minecraft Am&persand Codes"),
      "&#RRGGBBc, for game chat plugins", false, 12, EncodeMcAmpersand },
    { TOutputFormat::McSection, "mc-section", QT_TRANSLATE_NOOP("TfmMain", "Minecraft S&ection Codes"),
      "\u00A7x\u00A7r\u00A7r\u00A7g\u00A7g\u00A7b\u00A7bc, for game clients and files", false, 27, EncodeMcSection },
    { TOutputFormat::McJson, "mc-json", QT_TRANSLATE_NOOP("TfmMain", "Minecraft &JSON Text"),
      "{\"text\":\"\",\"extra\":[{\"text\":\"c\",\"color\":\"#rrggbb\"},...]}", false, 64, EncodeMcJson },
    { TOutputFormat::Ansi, "ansi", QT_TRANSLATE_NOOP("TfmMain", "ANSI &Terminal (24-bit)"),
      "ESC[38;2;R;G;Bm c ... ESC[0m, for terminals with true colour", false, 19, EncodeAnsi },
    { TOutputFormat::Ansi256, "ansi256", QT_TRANSLATE_NOOP("TfmMain", "ANSI Terminal (&256 Colours)"),
      "ESC[38;5;Nm c ... ESC[0m, the nearest of the xterm 256 colours", false, 11, EncodeAnsi256 },
} };
// clang-format on

// The output at whole, or in pieces of about this size when written to a sink.
constexpr qsizetype kSinkChunk = 256 * 1024;

// The output, whole or handed to sink; a whole output comes after `room` bytes left unset and
// before suffix.
QByteArray Write(const TOutputDescription &description, TOutputFormat format, const OutputSink *sink,
    qsizetype room = 0, QByteArrayView suffix = {})
{
    // FormatRow never fails: a value that no row has is written with the first row's encoder.
    const TFormatRow &row = FormatRow(format);
    const qsizetype wrappers = WrapperBound(description);
    // An upper estimate, not the exact length: a UTF-16 unit takes at most 3 bytes in UTF-8 (a
    // surrogate pair takes 4 for its two units), and each entry adds its format's fixed bytes. For
    // "Hello" as `font` with 5 entries that is 15 + 5 * 29 = 160 bytes on top of the wrappers,
    // room and suffix.
    const qsizetype whole = WrapperBound(description) + 3 * description.Text.size()
        + row.BytesPerCharacter * description.Entries() + room + suffix.size();
    // With a sink the buffer stops growing with the text: it gets the wrappers plus 262144 bytes,
    // or the whole estimate when that is smaller.
    TWriter writer(sink ? std::min(whole, wrappers + kSinkChunk) : whole, sink);
    // The encoder starts after the reserved bytes, which stay unset.
    char *end = row.Encode(description, writer, writer.Begin() + room);
    if (!suffix.isEmpty()) {
        // Room may hand back another position, so its result has to replace end before the suffix
        // is put there.
        end = writer.Room(end, suffix.size());
        end = Put(end, std::string_view(suffix.data(), static_cast<std::size_t>(suffix.size())));
    }
    return writer.Finish(end);
}

} // namespace

std::span<const TFormatRow> OutputFormats()
{
    return kFormats;
}

// A linear search by the row's Format field, so the table's order need not follow the enum's. A
// value without a row gets the first row, `font`, which lets callers use the reference unchecked.
const TFormatRow &FormatRow(TOutputFormat format)
{
    for (const TFormatRow &row : kFormats)
        if (row.Format == format)
            return row;
    return kFormats[0];
}

// The match is exact and case-sensitive: "css" is found, "CSS" gives nullptr. The pointer leads
// into the constant table, so it stays valid and is not the caller's to free.
const TFormatRow *FindOutputFormat(std::string_view name)
{
    for (const TFormatRow &row : kFormats)
        if (row.Name == name)
            return &row;
    return nullptr;
}

std::string OutputFormatNames()
{
    std::string names;
    for (const TFormatRow &row : kFormats) {
        // Empty only before the first name, so no separator leads or trails the list.
        if (!names.empty())
            names += ", ";
        names += row.Name;
    }
    return names;
}

QByteArray BuildOutput(const TOutputDescription &description, TOutputFormat format)
{
    return Write(description, format, nullptr);
}

QByteArray BuildOutput(
    const TOutputDescription &description, TOutputFormat format, qsizetype room, QByteArrayView suffix)
{
    // A negative room counts as 0; otherwise the encoder would start before the buffer.
    return Write(description, format, nullptr, std::max<qsizetype>(room, 0), suffix);
}

void WriteOutput(const TOutputDescription &description, TOutputFormat format, const OutputSink &sink)
{
    Write(description, format, &sink);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), as every code point has
// exactly one leading byte. "é" is C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not,
// giving 1 code point and 2 bytes.
TOutputLength MeasureText(QByteArrayView utf8)
{
    TOutputLength length;
    length.Bytes = utf8.size();
    for (const char byte : utf8)
        length.CodePoints += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return length;
}

// Runs the encoder in full and keeps only the sums, so measuring costs as much time as writing but
// never holds the whole output.
TOutputLength MeasureOutput(const TOutputDescription &description, TOutputFormat format)
{
    TOutputLength total;
    WriteOutput(description, format, [&total](QByteArrayView piece) {
        // Each byte is judged by itself, so the sums hold even if a piece ends inside a character.
        const TOutputLength part = MeasureText(piece);
        total.Bytes += part.Bytes;
        total.CodePoints += part.CodePoints;
    });
    return total;
}
