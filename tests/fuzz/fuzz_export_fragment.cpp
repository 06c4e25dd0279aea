// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Arbitrary text, colours, blend type, font and options through BuildHtmlFragment. Checks: the
// fragment is valid UTF-8; it is the wrappers around exactly one element per entry of the colour
// sequence, each with the entry's colour and, in order, one whole character of the text (none
// past the end); the elements' contents together are the whole text.
//
// Input: 16 bytes of colours, 4 of blend type, 1 of option bits, 1 of font size, 1 of font name
// length, the font name, then the text (UTF-8, or raw UTF-16 units when option bit 4 is set).
#include "export/html_fragment.h"
#include "text/characters.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Expect(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

struct Reader {
    const std::uint8_t *Data;
    std::size_t Size;

    std::uint32_t Take32()
    {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
            value = (value << 8) | Take8();
        return value;
    }
    std::uint8_t Take8()
    {
        if (Size == 0)
            return 0;
        --Size;
        return *Data++;
    }
    QByteArray TakeBytes(std::size_t count)
    {
        count = std::min(count, Size);
        QByteArray bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(count));
        Data += count;
        Size -= count;
        return bytes;
    }
};

// Consumes `piece` at `at` or fails.
void Consume(const QByteArray &fragment, qsizetype &at, const QByteArray &piece, const char *what)
{
    Expect(fragment.mid(at, piece.size()) == piece, what);
    at += piece.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in { data, size };
    TColor colors[4];
    for (TColor &c : colors)
        c = in.Take32();
    const auto blend = static_cast<TBlendType>(in.Take32());
    const std::uint8_t options = in.Take8();
    const auto fontSize = static_cast<int>(static_cast<std::int8_t>(in.Take8())) * 1000;
    const QString fontName = QString::fromUtf8(in.TakeBytes(in.Take8() % 40));
    const bool bold = options & 1, italic = options & 2, includeFont = options & 4, useTag = options & 8;

    QString text;
    if (options & 16) {
        const QByteArray raw = in.TakeBytes(in.Size & ~std::size_t { 1 });
        text.resize(raw.size() / 2);
        std::memcpy(text.data(), raw.constData(), static_cast<std::size_t>(raw.size()));
    } else {
        text = QString::fromUtf8(in.TakeBytes(in.Size));
    }

    const QByteArray fragment = BuildHtmlFragment(text, colors[0], colors[1], colors[2], colors[3], blend,
        fontName, fontSize, bold, italic, includeFont, useTag);
    Expect(QByteArrayView(fragment).isValidUtf8(), "fragment is not valid UTF-8");
    QByteArray streamed;
    WriteHtmlFragment(text, colors[0], colors[1], colors[2], colors[3], blend, fontName, fontSize, bold,
        italic, includeFont, useTag, [&streamed](QByteArrayView piece) { streamed += piece; });
    Expect(streamed == fragment, "streamed pieces differ from the fragment");

    // What the text is as UTF-8 (unpaired surrogates as U+FFFD), and its characters.
    QString clean = text;
    for (qsizetype k = 0; k < clean.size(); ++k) {
        const bool high = clean[k].isHighSurrogate(), low = clean[k].isLowSurrogate();
        if (high && k + 1 < clean.size() && clean[k + 1].isLowSurrogate())
            ++k;
        else if (high || low)
            clean[k] = QChar(0xFFFD);
    }
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    const auto length = static_cast<std::int32_t>(bounds.size() - 1);
    Expect(length == CharacterCount(text), "CharacterCount differs from CharacterBounds");

    qsizetype at = 0;
    if (useTag) {
        Consume(fragment, at, "<LUMIWEFT TEXT=\"" + clean.toUtf8(), "tag text");
        for (int k = 0; k < 4; ++k)
            Consume(fragment, at, "\" COLOR" + QByteArray::number(k + 1) + "=\"#" + ColorToHex(colors[k]),
                "tag colour");
        Consume(fragment, at, "\" TYPE=\"0\">", "tag type");
    }
    if (includeFont) {
        Consume(fragment, at,
            "<FONT SIZE=\"" + QByteArray::number(fontSize / 4) + "\" FACE=\"" + fontName.toUtf8() + "\">",
            "font");
        if (bold)
            Consume(fragment, at, "<B>", "bold");
        if (italic)
            Consume(fragment, at, "<I>", "italic");
    }
    QByteArray contents;
    const std::vector<TCharColor> sequence
        = BuildColorSequence(length, colors[0], colors[1], colors[2], colors[3], blend);
    for (const TCharColor &entry : sequence) {
        Consume(fragment, at, "<FONT COLOR=\"#" + ColorToHex(entry.Color) + "\">", "element opening");
        const qsizetype close = fragment.indexOf("</FONT>", at);
        Expect(close >= 0, "element not closed");
        const QByteArray content = fragment.mid(at, close - at);
        if (entry.Position <= length) {
            const auto k = static_cast<std::size_t>(entry.Position - 1);
            Expect(content == clean.mid(bounds[k], bounds[k + 1] - bounds[k]).toUtf8(), "element content");
        } else {
            Expect(content.isEmpty(), "element past the end not empty");
        }
        contents += content;
        at = close + 7;
    }
    Expect(contents == clean.toUtf8(), "contents are not the whole text");
    if (includeFont) {
        if (italic)
            Consume(fragment, at, "</I>", "italic close");
        if (bold)
            Consume(fragment, at, "</B>", "bold close");
        Consume(fragment, at, "</FONT>", "font close");
    }
    if (useTag)
        Consume(fragment, at, "</LUMIWEFT>", "tag close");
    Expect(at == fragment.size(), "bytes after the last piece");
    return 0;
}
