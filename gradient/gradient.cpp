// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gradient/gradient.h"

#include "gradient/perception.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>
#include <variant>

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
// set when hi is not zero, so that at least one bit below the significand is present. Written
// without data-dependent branches: the rounding direction is as good as random.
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
    u64 sig = (hi << z) | ((lo >> 1) >> (63 - z));
    const u64 rest = lo << z;
    const bool up = (rest > kTopBit) | ((rest == kTopBit) & (sticky | ((sig & 1u) != 0)));
    sig += up ? 1u : 0u;
    exp += 64 - z;
    if (sig == 0) {
        sig = kTopBit;
        ++exp;
    }
    return { sig, exp };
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
    // The smaller weight m / W (at most 1/2) is divided out with its leading bit moved to the first
    // place after the point: m' / W in [1/2, 1), m' = m * 2^s. Two 33-bit digits of long division
    // (every partial dividend is below W * 2^33 < 2^64, as W < 2^31) give 66 bits and the
    // remainder: enough to round m / W, and, as the larger weight 1 - m / W has no leading zeros,
    // to round it too.
    const bool lower = i <= W - i;
    const u64 m = lower ? i : W - i;
    int s = std::countl_zero(m) - std::countl_zero(W);
    s -= (m << s) >= W ? 1 : 0;
    const u64 d1 = (m << s << 33) / W;
    const u64 r1 = (m << s << 33) % W;
    const u64 d2 = (r1 << 33) / W;
    const u64 r2 = (r1 << 33) % W;
    const bool inexact = r2 != 0;
    // The fraction F = d1 * 2^33 + d2 (66 bits): m / W = (F + tail) * 2^-(66 + s).
    const u64 fHi = d1 >> 31;
    const u64 fLo = (d1 << 33) | d2;
    // 1 - m / W = (2^(66 + s) - F - tail) * 2^-(66 + s), taken as 2^(66 + s) - F - 1 plus a tail
    // when the division was inexact.
    const u64 oneHi = u64 { 1 } << (2 + s);
    const u64 sub = fLo + (inexact ? 1u : 0u);
    const u64 cLo = 0 - sub;
    const u64 cHi = oneHi - fHi - (sub != 0 ? 1u : 0u) - (sub < fLo ? 1u : 0u);
    const Extended small = RoundToExtended(fHi, fLo, -66 - s, inexact);
    const Extended large = RoundToExtended(cHi, cLo, -66 - s, inexact);
    return lower ? Weights { large, small } : Weights { small, large };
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
    const bool swap = x.Exp < y.Exp;
    const Extended big = swap ? y : x;
    const Extended little = swap ? x : y;
    const int d = big.Exp - little.Exp;
    if (d < 64) {
        const u64 hi = (big.Sig >> 1) >> (63 - d);
        const u64 shifted = big.Sig << d;
        const u64 lo = shifted + little.Sig;
        return RoundToExtended(hi + (lo < shifted ? 1u : 0u), lo, little.Exp, false);
    }
    // The smaller one lies wholly below the last bit of the larger.
    const int s = d - 64;
    const u64 lo = s < 64 ? little.Sig >> s : 0;
    const bool sticky = s != 0 && (s >= 64 || (little.Sig << (64 - s)) != 0);
    return RoundToExtended(big.Sig, lo, big.Exp - 64, sticky);
}

int RoundToInteger(Extended s)
{
    if (s.Sig == 0 || s.Exp < -64)
        return 0; // below one half
    if (s.Exp >= 0)
        return 255; // cannot come from two weights of at most 1 and channels of at most 255
    const int k = -s.Exp;
    const u64 whole = (s.Sig >> 1) >> (k - 1);
    const u64 rest = s.Sig << (64 - k);
    const bool up = (rest > kTopBit) | ((rest == kTopBit) & ((whole & 1u) != 0));
    return static_cast<int>(whole + (up ? 1u : 0u));
}

// The five operations on the model, then the final rounding.
int ModelChannel(int a, int b, const Weights &w)
{
    const Extended p1 = Multiply(w.Q1, static_cast<unsigned>(a));
    const Extended p2 = Multiply(w.Q2, static_cast<unsigned>(b));
    return RoundToInteger(Add(p1, p2));
}

// The exact value is ((W - i) * a + i * b) / W. Each of the five roundings moves a value by at most
// 2^-64 of itself, so the computed sum lies within 3 * 255 * 2^-64 (< 2^-54) of the exact value.
// When the exact value is not a half, it lies at least 1 / (2W) (> 2^-32, as W < 2^31) from
// every half, so the sum rounds to the integer nearest the exact value, which integer division
// gives at once. Only exact halves need the five operations carried out. Here 1 <= W < 2^31 and
// 0 <= i <= W: runs are no longer than texts, whose lengths are 32-bit.
int Channel(int a, int b, std::int64_t i, std::int64_t W)
{
    const auto w = static_cast<u64>(W);
    const auto n = static_cast<u64>(i);
    const u64 exact = (w - n) * static_cast<unsigned>(a) + n * static_cast<unsigned>(b);
    const u64 whole = exact / w;
    const u64 twice = 2 * (exact % w);
    if (twice != w)
        return static_cast<int>(whole + (twice > w ? 1u : 0u));
    return ModelChannel(a, b, WeightsOf(n, w));
}

TColor Step(TColor from, TColor to, std::int64_t i, std::int64_t W)
{
    return MakeColor(Channel(RedOf(from), RedOf(to), i, W), Channel(GreenOf(from), GreenOf(to), i, W),
        Channel(BlueOf(from), BlueOf(to), i, W));
}

struct InRange {
    int A;
    int B;
    std::int32_t I;
    std::int32_t W;
};

InRange Clamped(int a, int b, std::int32_t i, std::int32_t W)
{
    W = std::max(W, 1);
    return { std::clamp(a, 0, 255), std::clamp(b, 0, 255), std::clamp(i, 0, W), W };
}

// x = q w + r with 0 <= r < w (w > 0), for negative x too: the quotient rounded down.
std::pair<std::int64_t, std::int64_t> FlooredDivision(std::int64_t x, std::int64_t w)
{
    std::int64_t q = x / w;
    std::int64_t r = x % w;
    if (r < 0) {
        r += w;
        --q;
    }
    return { q, r };
}

// The steps of one sRGB run from step First on, First, First + Stride, ..., each exactly what
// Step gives, without a division per channel and step: a channel's value (W - i) * a + i * b (an
// exact integer) is kept as quotient and remainder by W and moved on by Stride * (b - a) at each
// step. The quotient and remainder are those Step divides out; exact halves go to the model there.
class TSrgbRun {
public:
    TSrgbRun(TColor from, TColor to, std::int64_t first, std::int64_t stride, std::int64_t W)
        : FFrom(from)
        , FTo(to)
        , FI(first)
        , FStride(stride)
        , FW(W)
    {
        const auto w = static_cast<u64>(W);
        const auto n = static_cast<u64>(first);
        const int a[3] = { RedOf(from), GreenOf(from), BlueOf(from) };
        const int b[3] = { RedOf(to), GreenOf(to), BlueOf(to) };
        for (int c = 0; c < 3; ++c) {
            const u64 exact = (w - n) * static_cast<unsigned>(a[c]) + n * static_cast<unsigned>(b[c]);
            FWhole[c] = exact / w;
            FRem[c] = exact % w;
            const std::int64_t d = stride * (b[c] - a[c]);
            const auto [q, r] = FlooredDivision(d, W);
            FCarry[c] = static_cast<u64>(q);
            FMore[c] = static_cast<u64>(r);
            FDelta[c] = d;
        }
    }

    // The colour of the current step, without moving on, and in `same` how many steps from it on
    // (at least one) give that colour with no exact half among them: a channel keeps its value v
    // while twice its exact value X stays between (2v - 1) W and (2v + 1) W, and X moves by
    // Stride * (b - a) a step.
    TColor Peek(std::int64_t &same) const
    {
        same = 1;
        const auto w = static_cast<u64>(FW);
        int channel[3];
        std::int64_t steps = std::numeric_limits<std::int64_t>::max();
        for (int c = 0; c < 3; ++c) {
            const u64 twice = 2 * FRem[c];
            if (twice == w)
                return Step(FFrom, FTo, FI, FW);
            const auto v = static_cast<std::int64_t>(FWhole[c] + (twice > w ? 1u : 0u));
            channel[c] = static_cast<int>(v);
            const std::int64_t d = FDelta[c];
            if (d == 0)
                continue;
            const auto x2 = static_cast<std::int64_t>(2 * (FWhole[c] * w + FRem[c]));
            const std::int64_t room = d > 0 ? (2 * v + 1) * FW - x2 : x2 - (2 * v - 1) * FW;
            const std::int64_t stride = 2 * (d > 0 ? d : -d);
            steps = std::min(steps, (room + stride - 1) / stride);
        }
        same = steps;
        return MakeColor(channel[0], channel[1], channel[2]);
    }

    // Moves on by k steps.
    void Skip(std::int64_t k)
    {
        FI += k * FStride;
        for (int c = 0; c < 3; ++c) {
            // Past the run's last step X may leave [0, 255 W]; only steps inside it are read.
            const auto x
                = static_cast<std::int64_t>(FWhole[c] * static_cast<u64>(FW) + FRem[c]) + k * FDelta[c];
            const auto [q, r] = FlooredDivision(x, FW);
            FWhole[c] = static_cast<u64>(q);
            FRem[c] = static_cast<u64>(r);
        }
    }

    // The colour of the current step; then moves on to the next.
    TColor Next()
    {
        const std::int64_t i = FI;
        FI += FStride;
        const auto w = static_cast<u64>(FW);
        int channel[3];
        bool half = false;
        for (int c = 0; c < 3; ++c) {
            const u64 twice = 2 * FRem[c];
            half |= twice == w;
            channel[c] = static_cast<int>(FWhole[c] + (twice > w ? 1u : 0u));
            const u64 rem = FRem[c] + FMore[c];
            const bool carry = rem >= w;
            FRem[c] = carry ? rem - w : rem;
            FWhole[c] += FCarry[c] + (carry ? 1u : 0u);
        }
        return half ? Step(FFrom, FTo, i, FW) : MakeColor(channel[0], channel[1], channel[2]);
    }

private:
    TColor FFrom, FTo;
    std::int64_t FI, FStride, FW;
    u64 FWhole[3] = {}, FRem[3] = {}, FCarry[3] = {}, FMore[3] = {};
    std::int64_t FDelta[3] = {};
};

// The same for a run blended in OKLab: each step on its own.
class TOkLabRun {
public:
    TOkLabRun(TColor from, TColor to, std::int64_t first, std::int64_t stride, std::int64_t W)
        : FFrom(from)
        , FTo(to)
        , FI(first)
        , FStride(stride)
        , FW(W)
    { }

    TColor Next()
    {
        const std::int64_t i = FI;
        FI += FStride;
        // Steps and step counts of a sequence are below 2^31 (texts are no longer).
        return OkLabStep(FFrom, FTo, static_cast<std::int32_t>(i), static_cast<std::int32_t>(FW));
    }

    // Every step on its own: the same colour is promised for one step only.
    TColor Peek(std::int64_t &same) const
    {
        same = 1;
        return OkLabStep(FFrom, FTo, static_cast<std::int32_t>(FI), static_cast<std::int32_t>(FW));
    }
    void Skip(std::int64_t k) { FI += k * FStride; }

private:
    TColor FFrom, FTo;
    std::int64_t FI, FStride, FW;
};

} // namespace

int BlendChannel(int a, int b, std::int32_t i, std::int32_t W)
{
    const InRange x = Clamped(a, b, i, W);
    return Channel(x.A, x.B, x.I, x.W);
}

int ExtendedBlendChannel(int a, int b, std::int32_t i, std::int32_t W)
{
    const InRange x = Clamped(a, b, i, W);
    return ModelChannel(x.A, x.B, WeightsOf(static_cast<u64>(x.I), static_cast<u64>(x.W)));
}

// The positions, runs and steps of the five blend types: one run, or two one after the other
// (three-color), or two taking turns (the alternating types, odd positions running Color 1 ->
// Color 3, even ones S -> F, both over the whole text). A Run(from, to, first, stride, W) gives the
// colours of steps first, first + stride, ... of a run over W steps.
namespace {

template<typename Run> struct TStreamRuns {
    Run First;
    Run Second;
    std::int64_t FirstCount; // entries of First before Second begins; unused when alternating
    bool Alternate;
    std::int64_t Given = 0;

    // The next n entries (n at most those left), a stretch of one colour at a time.
    void Fill(TColor *out, std::size_t n)
    {
        const auto left = static_cast<std::int64_t>(n);
        std::int64_t k = 0;
        if (Alternate) {
            while (k < left) {
                if (Given % 2 != 0 || left - k < 2) {
                    out[k++] = Given++ % 2 == 0 ? First.Next() : Second.Next();
                    continue;
                }
                std::int64_t sameOdd = 0;
                std::int64_t sameEven = 0;
                const TColor odd = First.Peek(sameOdd);
                const TColor even = Second.Peek(sameEven);
                const std::int64_t pairs = std::min({ sameOdd, sameEven, (left - k) / 2 });
                for (std::int64_t p = 0; p < pairs; ++p) {
                    out[k++] = odd;
                    out[k++] = even;
                }
                First.Skip(pairs);
                Second.Skip(pairs);
                Given += 2 * pairs;
            }
            return;
        }
        while (k < left) {
            const bool first = Given < FirstCount;
            Run &run = first ? First : Second;
            std::int64_t same = 0;
            const TColor color = run.Peek(same);
            std::int64_t take = std::min(same, left - k);
            if (first)
                take = std::min(take, FirstCount - Given);
            std::fill_n(out + k, take, color);
            run.Skip(take);
            k += take;
            Given += take;
        }
    }
};

template<typename Run>
TStreamRuns<Run> StreamRuns(std::int32_t textLength, TColor color1, TColor color2, TColor color3,
    TColor color4, TBlendType blendType, std::int64_t &count)
{
    const std::int64_t length = std::max(textLength, 0);
    const std::int64_t steps = std::max<std::int64_t>(length - 1, 1);
    if (blendType == btThreeColor) {
        const bool even = steps % 2 == 0;
        const std::int64_t W = even ? steps / 2 : std::max<std::int64_t>((steps - 1) / 2, 1);
        const std::int64_t first = even ? 1 : 0;
        count = 2 * (W + 1) - first;
        return { Run(color1, color2, 0, 1, W), Run(color2, color3, first, 1, W), W + 1, false };
    }
    count = steps + 1;
    if (blendType == btTwoColor)
        return { Run(color1, color3, 0, 1, steps), Run(color1, color3, 0, 1, steps), count, false };
    const TColor s = blendType == btFanOut ? color1 : color2;
    const TColor f = blendType == btFanIn ? color3 : color4;
    return { Run(color1, color3, 0, 2, steps), Run(s, f, 1, 2, steps), 0, true };
}

} // namespace

struct TColorStream::TState {
    std::variant<TStreamRuns<TSrgbRun>, TStreamRuns<TOkLabRun>> Runs;
};

TColorStream::TColorStream(std::int32_t textLength, TColor color1, TColor color2, TColor color3,
    TColor color4, TBlendType blendType, TBlendSpace space)
{
    if (space == TBlendSpace::OkLab)
        FState.reset(new TState {
            StreamRuns<TOkLabRun>(textLength, color1, color2, color3, color4, blendType, FCount) });
    else
        FState.reset(new TState {
            StreamRuns<TSrgbRun>(textLength, color1, color2, color3, color4, blendType, FCount) });
}

TColorStream::~TColorStream() = default;

std::size_t TColorStream::Next(TColor *out, std::size_t n)
{
    std::size_t given = 0;
    std::visit(
        [&](auto &runs) {
            given = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(n), FCount - runs.Given));
            runs.Fill(out, given);
        },
        FState->Runs);
    return given;
}

namespace {

// Writes the entries at positions 1, 2, ... in order to out, with the colours the stream gives
// them: a stretch of one colour at a time rather than each step worked out on its own.
void WriteEntries(TColorStream &stream, TCharColor *out)
{
    TColor piece[4096];
    std::size_t at = 0;
    while (const std::size_t n = stream.Next(piece, std::size(piece)))
        for (std::size_t k = 0; k < n; ++k, ++at)
            out[at] = { static_cast<std::int32_t>(at + 1), piece[k] };
}

std::vector<TCharColor> SequenceOf(TColorStream &stream)
{
    std::vector<TCharColor> sequence(static_cast<std::size_t>(stream.Count()));
    WriteEntries(stream, sequence.data());
    return sequence;
}

} // namespace

std::vector<TCharColor> BuildColorSequence(
    std::int32_t textLength, TColor color1, TColor color2, TColor color3, TColor color4, TBlendType blendType)
{
    TColorStream stream(textLength, color1, color2, color3, color4, blendType, TBlendSpace::Srgb);
    return SequenceOf(stream);
}

std::vector<TCharColor> BuildColorSequence(std::int32_t textLength, TColor color1, TColor color2,
    TColor color3, TColor color4, TBlendType blendType, TBlendSpace space)
{
    TColorStream stream(textLength, color1, color2, color3, color4, blendType, space);
    return SequenceOf(stream);
}

void RebuildColorSequence(std::vector<TCharColor> &sequence, std::int32_t textLength, TColor color1,
    TColor color2, TColor color3, TColor color4, TBlendType blendType, TBlendSpace space)
{
    TColorStream stream(textLength, color1, color2, color3, color4, blendType, space);
    const auto count = static_cast<std::size_t>(stream.Count());
    const std::size_t room = count + count / 4 + 256;
    if (sequence.capacity() < count || sequence.capacity() / 4 > room) {
        // Too small, or far too large for a text that has shrunk: new memory (the entries are all
        // written again, nothing is kept).
        std::vector<TCharColor>().swap(sequence);
        sequence.reserve(room);
    }
    sequence.resize(count);
    WriteEntries(stream, sequence.data());
}
