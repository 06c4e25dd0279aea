// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How fast the colours of a text are computed.
//
//   BM_BlendChannel/software   BlendChannel: integer division, the model only at exact halves
//   BM_BlendChannel/model      ExtendedBlendChannel: the five operations on the integer model
//   BM_BlendChannel/hardware   the same five operations on the hardware long double, where the
//                              compiler's long double is the 80-bit extended format (x86 g++/clang)
//   halves:0 mixed steps of short and long runs; halves:1 only steps whose exact value is a half
//   BM_BuildColorSequence      whole sequences; per_char is the time per character
//   BM_BuildColorSequence/space  the same in sRGB (space:0) and in OKLab (space:1)
//   BM_CheckContrast           the contrast of every character against a background
//
// Compare the software and hardware lines of one run: both walk the same inputs.
#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Args {
    int A;
    int B;
    std::int32_t I;
    std::int32_t W;
};

bool IsHalf(const Args &x)
{
    const std::int64_t exact = (std::int64_t { x.W } - x.I) * x.A + std::int64_t { x.I } * x.B;
    return 2 * (exact % x.W) == x.W;
}

// Steps of runs as long as texts get: mostly W up to a few thousand, some up to 2^31 - 1. With
// halvesOnly, only steps whose exact value is a half: the case the five operations decide.
std::vector<Args> MakeInputs(bool halvesOnly)
{
    std::mt19937_64 random(20261218);
    std::vector<Args> v;
    v.reserve(4096);
    for (int k = 0; v.size() < 4096; ++k) {
        const std::int32_t W = k % 8 == 0
            ? static_cast<std::int32_t>(1 + random() % 2147483647u)
            : static_cast<std::int32_t>(1 + random() % (halvesOnly ? 64u : 5000u));
        const auto i = static_cast<std::int32_t>(random() % (static_cast<std::uint64_t>(W) + 1));
        const Args x { static_cast<int>(random() % 256u), static_cast<int>(random() % 256u), i, W };
        if (!halvesOnly || IsHalf(x))
            v.push_back(x);
    }
    return v;
}

const std::vector<Args> &Inputs(bool halvesOnly)
{
    static const std::vector<Args> mixed = MakeInputs(false);
    static const std::vector<Args> halves = MakeInputs(true);
    return halvesOnly ? halves : mixed;
}

template<int (*Blend)(int, int, std::int32_t, std::int32_t)> void BM_Blend(benchmark::State &state)
{
    const std::vector<Args> &inputs = Inputs(state.range(0) != 0);
    for (auto _ : state) {
        int sum = 0;
        for (const Args &x : inputs)
            sum += Blend(x.A, x.B, x.I, x.W);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}
BENCHMARK(BM_Blend<BlendChannel>)->Name("BM_BlendChannel/software")->ArgName("halves")->Arg(0)->Arg(1);
BENCHMARK(BM_Blend<ExtendedBlendChannel>)->Name("BM_BlendChannel/model")->ArgName("halves")->Arg(0)->Arg(1);

#if LDBL_MANT_DIG == 64
int HardwareBlendChannel(int a, int b, std::int32_t i, std::int32_t W)
{
    const long double w = static_cast<long double>(W);
    const long double q1 = static_cast<long double>(W - i) / w;
    const long double p1 = q1 * static_cast<long double>(a);
    const long double q2 = static_cast<long double>(i) / w;
    const long double p2 = q2 * static_cast<long double>(b);
    return static_cast<int>(std::lrint(p1 + p2));
}

BENCHMARK(BM_Blend<HardwareBlendChannel>)
    ->Name("BM_BlendChannel/hardware")
    ->ArgName("halves")
    ->Arg(0)
    ->Arg(1);
#endif

void BM_BuildColorSequence(benchmark::State &state)
{
    const auto length = static_cast<std::int32_t>(state.range(0));
    const auto blendType = static_cast<TBlendType>(state.range(1));
    const TColor c1 = MakeColor(0, 255, 0), c2 = MakeColor(192, 192, 192), c3 = MakeColor(0, 0, 255),
                 c4 = MakeColor(250, 40, 7);
    for (auto _ : state) {
        std::vector<TCharColor> sequence = BuildColorSequence(length, c1, c2, c3, c4, blendType);
        benchmark::DoNotOptimize(sequence.data());
    }
    state.SetItemsProcessed(state.iterations() * length);
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(length),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildColorSequence)
    ->ArgNames({ "chars", "type" })
    ->ArgsProduct({ { 25, 1000, 32767, 1000000 }, { btTwoColor, btInterleaved, btThreeColor } })
    ->Unit(benchmark::kMicrosecond);

void BM_BuildColorSequenceInSpace(benchmark::State &state)
{
    const auto length = static_cast<std::int32_t>(state.range(0));
    const auto space = static_cast<TBlendSpace>(state.range(1));
    for (auto _ : state) {
        std::vector<TCharColor> sequence
            = BuildColorSequence(length, MakeColor(0, 255, 0), 0, MakeColor(0, 0, 255), 0, btTwoColor, space);
        benchmark::DoNotOptimize(sequence.data());
    }
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(length),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildColorSequenceInSpace)
    ->Name("BM_BuildColorSequence/space")
    ->ArgNames({ "chars", "space" })
    ->ArgsProduct({ { 1000, 1000000 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

void BM_CheckContrast(benchmark::State &state)
{
    const auto length = static_cast<std::int32_t>(state.range(0));
    const std::vector<TCharColor> sequence
        = BuildColorSequence(length, MakeColor(0, 255, 0), 0, MakeColor(0, 0, 255), 0, btTwoColor);
    for (auto _ : state) {
        TContrastReport report = CheckContrast(sequence, length, 0, 4.5);
        benchmark::DoNotOptimize(report.Runs.data());
    }
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(length),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckContrast)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
