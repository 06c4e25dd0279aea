// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The gradient engine: the colour of every character of the text.
//
// Plain C++, no Qt. The preview and the HTML export both take their colours from
// BuildColorSequence, so what is pasted is exactly what the window shows.
#pragma once

#include <cstdint>
#include <vector>

// A colour with red in bits 0-7, green in bits 8-15 and blue in bits 16-23 (0x00BBGGRR).
// The top byte is ignored wherever channels are taken out; the engine never returns one.
using TColor = std::uint32_t;

// The five blend types. Any other value is accepted and coloured exactly like btInterleaved.
using TBlendType = std::int32_t;
inline constexpr TBlendType btTwoColor = 0;
inline constexpr TBlendType btFanOut = 1;
inline constexpr TBlendType btInterleaved = 2;
inline constexpr TBlendType btFanIn = 3;
inline constexpr TBlendType btThreeColor = 4;

struct TCharColor {
    std::int32_t Position; // 1 is the first character of the text
    TColor Color;
    friend bool operator==(const TCharColor &, const TCharColor &) = default;
};

inline constexpr int RedOf(TColor c)
{
    return static_cast<int>(c & 0xFFu);
}
inline constexpr int GreenOf(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFFu);
}
inline constexpr int BlueOf(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFFu);
}
inline constexpr TColor MakeColor(int red, int green, int blue)
{
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8)
        | (static_cast<TColor>(blue & 0xFF) << 16);
}

// The four colours of a first start, and of lumiweft-export when none is given: lime, silver,
// blue, silver (stored as 65280, 12632256, 16711680, 12632256).
inline constexpr TColor DefaultColors[4]
    = { MakeColor(0, 255, 0), MakeColor(192, 192, 192), MakeColor(0, 0, 255), MakeColor(192, 192, 192) };

// One colour channel at step i of a run of W steps from a to b (0 <= a, b <= 255, W >= 1,
// 0 <= i <= W): ((W - i) / W) * a + (i / W) * b, every one of the five operations rounded to the
// 80-bit extended format (64-bit significand, ties to even), the sum then rounded to an integer
// with ties to even. Computed by an exact integer model of that format, so the result is the
// same on every compiler and CPU. Step 0 gives a, step W gives b; the result lies in 0..255.
// Arguments outside those ranges are first clamped into them. Runs are at most as long as texts,
// whose lengths are 32-bit.
int BlendChannel(int a, int b, std::int32_t i, std::int32_t W);

// The same value as BlendChannel, always by carrying out the five operations one by one on the
// model. BlendChannel takes a shortcut through integer division wherever the exact value is not a
// half, which no rounding can then move; this one serves the tests and benchmarks of that claim.
int ExtendedBlendChannel(int a, int b, std::int32_t i, std::int32_t W);

// The colour sequence for a text of textLength characters (0 or more): entries at positions
// 1, 2, ... M in order, where M is textLength, but at least 2 (at least 4 for btThreeColor).
// Entries past the end of the text stand for no character. A negative length counts as 0. Never
// empty, never fails.
std::vector<TCharColor> BuildColorSequence(std::int32_t textLength, TColor color1, TColor color2,
    TColor color3, TColor color4, TBlendType blendType);
