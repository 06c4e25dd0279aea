// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradient/color_hex.h"

#include <cstddef>

namespace {

// Gives 0 to 15 for a digit of either case and -1 for any other character, which ParseHexColor
// tests for.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<TColor> ParseHexColor(std::string_view rrggbb)
{
    // Checked first, as the loop reads indexes 0 to 5 unchecked; a leading '#' makes seven
    // characters and is refused.
    if (rrggbb.size() != 6)
        return std::nullopt;
    int channel[3];
    for (int k = 0; k < 3; ++k) {
        const int hi = HexValue(rrggbb[static_cast<std::size_t>(2 * k)]);
        const int lo = HexValue(rrggbb[static_cast<std::size_t>(2 * k + 1)]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "C8" gives 12 * 16 + 8 = 200.
        channel[k] = hi * 16 + lo;
    }
    return MakeColor(channel[0], channel[1], channel[2]);
}

std::array<char, 6> HexDigits(TColor color)
{
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Six characters with no terminating null, so the length must travel with the data.
    std::array<char, 6> hex {};
    const int channels[3] = { RedOf(color), GreenOf(color), BlueOf(color) };
    for (std::size_t k = 0; k < 3; ++k) {
        // The index stays below 16 only for channels of 0 to 255.
        hex[2 * k] = kDigits[static_cast<std::size_t>(channels[k] >> 4)];
        hex[2 * k + 1] = kDigits[static_cast<std::size_t>(channels[k] & 15)];
    }
    return hex;
}
