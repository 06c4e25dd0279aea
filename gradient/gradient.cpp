#include "gradient/gradient.h"

#include <algorithm>
#include <bit>
#include <utility>

// The channel arithmetic is an exact integer model of the 80-bit extended format restricted to what
// the blend needs: non-negative finite numbers far from the exponent limits, so a number is just a
// 64-bit significand with its top bit set and a power-of-two exponent. Every operation forms its
// exact result (or its truncation plus a "something was cut off" flag) and rounds it once, to
// nearest with ties to even, exactly as the hardware format does.

namespace {

using u64 = std::uint64_t;

constexpr u64 kTopBit = u64 { 1 } << 63;

// Sig * 2^Exp; zero is Sig == 0, any other value has the top bit of Sig set.
struct Extended {
    u64 Sig;
    int Exp;
};

constexpr Extended kZero { 0, 0 };
constexpr Extended kOne { kTopBit, -63 };

// Rounds (hi * 2^64 + lo) * 2^exp to a 64-bit significand, to nearest, ties to even. sticky says
// that the true value lies strictly above the one given, by less than one unit of lo; it may only be
// set when hi is not zero, so that at least one bit below the significand is present.
Extended RoundToExtended(u64 hi, u64 lo, int exp, bool sticky)
{
    if (hi == 0) {
        if (lo == 0)
            return kZero;
        hi = lo;
        lo = 0;
        exp -= 64;
    }
    const int z = std::countl_zero(hi);
    u64 sig = z == 0 ? hi : (hi << z) | (lo >> (64 - z));
    const u64 rest = lo << z;
    exp += 64 - z;
    if (rest > kTopBit || (rest == kTopBit && (sticky || (sig & 1u) != 0))) {
        ++sig;
        if (sig == 0) {
            sig = kTopBit;
            ++exp;
        }
    }
    return { sig, exp };
}

// A fraction n / d (0 < n < d) as the first 128 bits after the binary point, plus whether the
// division left a remainder.
struct Fraction {
    u64 Hi;
    u64 Lo;
    bool Inexact;
};

Fraction Divide(u64 n, u64 d)
{
    if (d <= 0xFFFFFFFFu) {
        // Long division in 32-bit digits; every partial dividend fits in 64 bits. Three digits give
        // at least 65 significant bits since n / d > 2^-32; the fourth is folded into Inexact.
        u64 r = n;
        u64 digit[3];
        for (u64 &q : digit) {
            const u64 t = r << 32;
            q = t / d;
            r = t % d;
        }
        return { (digit[0] << 32) | digit[1], digit[2] << 32, r != 0 };
    }
    // Divisors beyond 32 bits never come from a text; a bit at a time is plenty for them.
    u64 hi = 0;
    u64 lo = 0;
    u64 r = n;
    for (int bit = 0; bit < 128; ++bit) {
        const bool carry = (r >> 63) != 0;
        r <<= 1;
        const bool one = carry || r >= d;
        if (one)
            r -= d;
        hi = (hi << 1) | (lo >> 63);
        lo = (lo << 1) | (one ? 1u : 0u);
    }
    return { hi, lo, r != 0 };
}

// The two weights of step i of a run over W steps: q1 = (W - i) / W and q2 = i / W, each rounded.
struct Weights {
    Extended Q1;
    Extended Q2;
};

Weights WeightsOf(u64 i, u64 W)
{
    if (i == 0)
        return { kOne, kZero };
    if (i == W)
        return { kZero, kOne };
    const Fraction f = Divide(i, W);
    // (W - i) / W = 1 - i / W: the complement of the truncated fraction, minus one unit when the
    // division was inexact (the cut-off part then moves to the other side).
    u64 cHi;
    u64 cLo;
    if (f.Inexact) {
        cHi = ~f.Hi;
        cLo = ~f.Lo;
    } else {
        cLo = 0 - f.Lo;
        cHi = (f.Lo == 0) ? 0 - f.Hi : ~f.Hi;
    }
    return { RoundToExtended(cHi, cLo, -128, f.Inexact), RoundToExtended(f.Hi, f.Lo, -128, f.Inexact) };
}

Extended Multiply(Extended q, unsigned a)
{
    if (q.Sig == 0 || a == 0)
        return kZero;
    const u64 low = (q.Sig & 0xFFFFFFFFu) * a;
    const u64 high = (q.Sig >> 32) * a;
    const u64 lo = low + (high << 32);
    const u64 hi = (high >> 32) + (lo < low ? 1u : 0u);
    return RoundToExtended(hi, lo, q.Exp, false);
}

Extended Add(Extended x, Extended y)
{
    if (x.Sig == 0)
        return y;
    if (y.Sig == 0)
        return x;
    if (x.Exp < y.Exp)
        std::swap(x, y);
    const int d = x.Exp - y.Exp;
    if (d < 64) {
        const u64 hi = d == 0 ? 0 : x.Sig >> (64 - d);
        const u64 shifted = x.Sig << d;
        const u64 lo = shifted + y.Sig;
        return RoundToExtended(hi + (lo < shifted ? 1u : 0u), lo, y.Exp, false);
    }
    // y lies wholly below the last bit of x.
    const int s = d - 64;
    const u64 lo = s < 64 ? y.Sig >> s : 0;
    const bool sticky = s != 0 && (s >= 64 || (y.Sig << (64 - s)) != 0);
    return RoundToExtended(x.Sig, lo, x.Exp - 64, sticky);
}

int RoundToInteger(Extended s)
{
    if (s.Sig == 0 || s.Exp < -64)
        return 0; // below one half
    if (s.Exp >= 0)
        return 255; // cannot come from two weights of at most 1 and channels of at most 255
    const int k = -s.Exp;
    u64 whole = k == 64 ? 0 : s.Sig >> k;
    const u64 rest = s.Sig << (64 - k);
    if (rest > kTopBit || (rest == kTopBit && (whole & 1u) != 0))
        ++whole;
    return static_cast<int>(whole);
}

int Channel(int a, int b, const Weights &w)
{
    const Extended p1 = Multiply(w.Q1, static_cast<unsigned>(a));
    const Extended p2 = Multiply(w.Q2, static_cast<unsigned>(b));
    return RoundToInteger(Add(p1, p2));
}

TColor Step(TColor from, TColor to, const Weights &w)
{
    return MakeColor(Channel(RedOf(from), RedOf(to), w), Channel(GreenOf(from), GreenOf(to), w),
        Channel(BlueOf(from), BlueOf(to), w));
}

} // namespace

int BlendChannel(int a, int b, std::int64_t i, std::int64_t W)
{
    a = std::clamp(a, 0, 255);
    b = std::clamp(b, 0, 255);
    W = std::max<std::int64_t>(W, 1);
    i = std::clamp<std::int64_t>(i, 0, W);
    return Channel(a, b, WeightsOf(static_cast<u64>(i), static_cast<u64>(W)));
}

std::vector<TCharColor> BuildColorSequence(
    std::int32_t textLength, TColor color1, TColor color2, TColor color3, TColor color4, TBlendType blendType)
{
    const std::int64_t length = std::max(textLength, 0);
    const std::int64_t steps = std::max<std::int64_t>(length - 1, 1);
    std::vector<TCharColor> sequence;
    const auto add = [&sequence](std::int64_t position, TColor color) {
        sequence.push_back({ static_cast<std::int32_t>(position), color });
    };

    if (blendType == btThreeColor) {
        sequence.reserve(static_cast<std::size_t>(std::max<std::int64_t>(length, 4)));
        const bool even = steps % 2 == 0;
        const std::int64_t W = even ? steps / 2 : std::max<std::int64_t>((steps - 1) / 2, 1);
        const u64 w = static_cast<u64>(W);
        for (std::int64_t i = 0; i <= W; ++i)
            add(i + 1, Step(color1, color2, WeightsOf(static_cast<u64>(i), w)));
        // With an even step count the middle entry is shared; otherwise Color 2 stands twice.
        const std::int64_t first = even ? 1 : 0;
        const std::int64_t offset = even ? W + 1 : W + 2;
        for (std::int64_t i = first; i <= W; ++i)
            add(offset + i, Step(color2, color3, WeightsOf(static_cast<u64>(i), w)));
        return sequence;
    }

    sequence.reserve(static_cast<std::size_t>(steps + 1));
    const u64 w = static_cast<u64>(steps);
    if (blendType == btTwoColor) {
        for (std::int64_t i = 0; i <= steps; ++i)
            add(i + 1, Step(color1, color3, WeightsOf(static_cast<u64>(i), w)));
        return sequence;
    }
    // The alternating types: odd positions run Color 1 -> Color 3, even positions S -> F, both over
    // the whole text.
    const TColor s = blendType == btFanOut ? color1 : color2;
    const TColor f = blendType == btFanIn ? color3 : color4;
    for (std::int64_t i = 0; i <= steps; ++i) {
        const Weights weights = WeightsOf(static_cast<u64>(i), w);
        add(i + 1, i % 2 == 0 ? Step(color1, color3, weights) : Step(s, f, weights));
    }
    return sequence;
}
