// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Arbitrary UTF-16 (unpaired surrogates and all) split into characters. Checks: the bounds are
// those of a direct ICU walk, also when ICU is fed small windows; no surrogate pair is cut; the
// count matches; LeftCharacters ends at the bound it should.
//
// Input: 1 byte that sets the window (2 to 33 code units) and the cut, then the text as raw
// UTF-16 units, two bytes each, high byte first.
#include "tests/text/clusters.h"
#include "text/characters.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Expect(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype window = 2 + (data[0] & 31);
    QString text;
    for (std::size_t at = 1; at + 1 < size; at += 2)
        text += QChar(static_cast<char16_t>((data[at] << 8) | data[at + 1]));

    const std::vector<qsizetype> expected = clusters::IcuBounds(text);
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    Expect(bounds == expected, "CharacterBounds differs from ICU");
    Expect(text_detail::CharacterBoundsInWindows(text, window) == expected, "windows change the bounds");
    Expect(CharacterCount(text) == qsizetype(expected.size()) - 1, "CharacterCount differs from ICU");
    for (const qsizetype at : bounds)
        Expect(at == 0 || at == text.size() || !(text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()),
            "a surrogate pair is cut");
    const qsizetype limit = (data[0] >> 5) * qsizetype(expected.size()) / 7;
    const auto last = static_cast<std::size_t>(std::min(limit, qsizetype(expected.size()) - 1));
    Expect(LeftCharacters(text, limit).size() == expected[last], "LeftCharacters ends elsewhere");
    return 0;
}
