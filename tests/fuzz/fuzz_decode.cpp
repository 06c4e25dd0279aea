// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Arbitrary clipboard contents through DecodeOutput. Checks: what is not recognised comes back
// as the input's text; what is recognised has its text made of its characters, one grapheme each,
// and a record only from the formats that write one.
#include "export/decode.h"
#include "text/characters.h"

#include <cstdint>

namespace {

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TDecodedOutput decoded = DecodeOutput(input);
    if (!decoded.Format) {
        Expect(decoded.Text == QString::fromUtf8(input));
        Expect(decoded.Characters.empty() && !decoded.Record);
        return 0;
    }
    QString joined;
    for (const TDecodedCharacter &character : decoded.Characters) {
        Expect(CharacterCount(character.Text) == 1);
        Expect((character.Color & 0xFF000000u) == 0);
        joined += character.Text;
    }
    Expect(joined == decoded.Text);
    if (decoded.Record) {
        const TOutputFormat f = *decoded.Format;
        Expect(f == TOutputFormat::Font || f == TOutputFormat::Span || f == TOutputFormat::Accessible
            || f == TOutputFormat::Css);
    }
    return 0;
}
