// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference/writer.h"

#include "gradient/perception.h"
#include "text/characters.h"

#include <algorithm>
#include <limits>

namespace ReferenceWriting {

// Prepares a plain input from a text and its options, and turns such an input into the finished
// bytes of one format. The first function finds the character bounds and builds the colour
// sequence from their count; the second picks the encoder, sizes the buffer and runs it. An input
// can be used for several formats, since the encoders only read it.
TReferenceInput ReferenceInput(const QString &text, const TOutputOptions &options)
{
    TReferenceInput input { text, CharacterBounds(text), {}, options };
    // The bounds number one more than the characters, because the last marks the end of the text.
    // The count is capped before the cast, so that it cannot overflow 32 bits.
    const auto length = static_cast<std::int32_t>(std::min<qsizetype>(
        static_cast<qsizetype>(input.Bounds.size()) - 1, std::numeric_limits<std::int32_t>::max()));
    const TColor *c = options.Colors;
    input.Sequence = BuildColorSequence(length, c[0], c[1], c[2], c[3], options.Blend, options.Space);
    return input;
}

QByteArray ReferenceOutput(const TReferenceInput &input, TOutputFormat format)
{
    using TEncode = char *(*)(const TReferenceInput &, TWriter &, char *);
    // Stays null until a case sets it, so every format needs its case below.
    TEncode encode = nullptr;
    int perCharacter = 0;
    switch (format) {
    case TOutputFormat::Font:
        encode = EncodeFont, perCharacter = 29;
        break;
    case TOutputFormat::Span:
        encode = EncodeSpan, perCharacter = 34;
        break;
    case TOutputFormat::Accessible:
        encode = EncodeAccessible, perCharacter = 33;
        break;
    case TOutputFormat::Css:
        // One element holds the whole text, so nothing is added per character.
        encode = EncodeCss, perCharacter = 0;
        break;
    case TOutputFormat::BBCode:
        encode = EncodeBBCode, perCharacter = 24;
        break;
    case TOutputFormat::MiniMessage:
        encode = EncodeMiniMessage, perCharacter = 9;
        break;
    case TOutputFormat::McAmpersand:
        encode = EncodeMcAmpersand, perCharacter = 12;
        break;
    case TOutputFormat::McSection:
        encode = EncodeMcSection, perCharacter = 27;
        break;
    case TOutputFormat::McJson:
        encode = EncodeMcJson, perCharacter = 64;
        break;
    case TOutputFormat::Ansi:
        encode = EncodeAnsi, perCharacter = 19;
        break;
    case TOutputFormat::Ansi256:
        encode = EncodeAnsi256, perCharacter = 11;
        break;
    }
    // A starting size, not a limit: it counts 3 bytes a unit, while an escape can take 6, and Room
    // enlarges the buffer when needed. For "Hi" as BBCode with an empty font name it is 512 + 6 +
    // 48 = 566.
    const qsizetype whole = WrapperBound(input, 0) + 3 * input.Text.size()
        + perCharacter * static_cast<qsizetype>(input.Sequence.size());
    // Without a sink nothing is handed on early, so Finish returns the whole output.
    TWriter writer(whole, nullptr);
    return writer.Finish(encode(input, writer, writer.Begin()));
}

} // namespace ReferenceWriting
