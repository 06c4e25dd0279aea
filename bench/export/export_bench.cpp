// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How fast a text becomes HTML.
//
//   BM_Fragment/N             BuildHtmlFragment (colour sequence included) for N ASCII characters
//   BM_Fragment_Unicode/N     the same for N characters of accents, CJK and emoji
//   BM_ColorSequence/N        the colour sequence alone, the part of the fragment's time that is
//                             the gradient engine's
//   BM_WriteBytes/N           the floor: writing as many bytes as the fragment has (memset)
//   BM_CharacterBounds/N      splitting N ASCII characters (the fast path)
//   BM_GraphemeFinder/N       the same text through Qt's QTextBoundaryFinder, a yardstick
//   BM_CharacterBounds_Unicode/N  splitting N characters that are not ASCII
//   BM_Format/F/N             the description and the output of format F (its index in the table
//                             of formats, named in the label) for N ASCII characters, written in
//                             pieces to a sink as lumiweft-export and the length readout write it
//   BM_Format_Merged/F/N      the same with merging on
//   BM_Format_Whole/F/N       the output built whole, as Copy builds it. Past 32 MiB glibc hands
//                             out fresh pages for every block (its mmap threshold stops growing
//                             there), so at 1,000,000 characters the formats whose output passes
//                             that size pay the kernel's page faults on every round and the
//                             others do not: compare formats by BM_Format
//
// per_char is the time per character; compare lines of one run with each other (flatness from
// 1,000 to 1,000,000 characters, the fragment against the floor).
#include "export/formats.h"
#include "export/html_fragment.h"
#include "text/characters.h"

#include <QTextBoundaryFinder>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString AsciiText(qsizetype characters)
{
    return u"Welcome to the Lumiweft. "_s.repeated(characters / 25 + 1).left(characters);
}

QString UnicodeText(qsizetype characters)
{
    // Eight characters a unit: precomposed and combining accents, CJK, an emoji with a skin tone,
    // a flag, a ZWJ family and a space.
    const QString unit = u"\u00e9e\u0301漢字👍🏽🇩🇪👨‍👩‍👧 "_s;
    QString text;
    for (qsizetype k = 0; k < characters / 8; ++k)
        text += unit;
    return text;
}

void PerChar(benchmark::State &state, qsizetype characters)
{
    state.counters["per_char"] = benchmark::Counter(static_cast<double>(characters),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Fragment(benchmark::State &state)
{
    const QString text = AsciiText(state.range(0));
    for (auto _ : state) {
        QByteArray fragment = BuildHtmlFragment(text, 65280, 12632256, 16711680, 12632256, btTwoColor,
            u"Arial"_s, 10, false, false, false, false);
        benchmark::DoNotOptimize(fragment.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_Fragment)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_Fragment_Unicode(benchmark::State &state)
{
    const QString text = UnicodeText(state.range(0));
    for (auto _ : state) {
        QByteArray fragment = BuildHtmlFragment(text, 65280, 12632256, 16711680, 12632256, btTwoColor,
            u"Arial"_s, 10, false, false, false, false);
        benchmark::DoNotOptimize(fragment.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_Fragment_Unicode)->Arg(1000)->Arg(32768)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ColorSequence(benchmark::State &state)
{
    const auto characters = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        std::vector<TCharColor> sequence
            = BuildColorSequence(characters, 65280, 12632256, 16711680, 12632256, btTwoColor);
        benchmark::DoNotOptimize(sequence.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_ColorSequence)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_WriteBytes(benchmark::State &state)
{
    const qsizetype bytes = 30 * state.range(0);
    for (auto _ : state) {
        QByteArray out(bytes, Qt::Uninitialized);
        std::memset(out.data(), 'x', static_cast<std::size_t>(bytes));
        benchmark::DoNotOptimize(out.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_WriteBytes)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_CharacterBounds(benchmark::State &state)
{
    const QString text = AsciiText(state.range(0));
    for (auto _ : state) {
        std::vector<qsizetype> bounds = CharacterBounds(text);
        benchmark::DoNotOptimize(bounds.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_CharacterBounds)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_GraphemeFinder(benchmark::State &state)
{
    const QString text = AsciiText(state.range(0));
    for (auto _ : state) {
        std::vector<qsizetype> bounds;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
            bounds.push_back(at);
        benchmark::DoNotOptimize(bounds.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_GraphemeFinder)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_CharacterBounds_Unicode(benchmark::State &state)
{
    const QString text = UnicodeText(state.range(0));
    for (auto _ : state) {
        std::vector<qsizetype> bounds = CharacterBounds(text);
        benchmark::DoNotOptimize(bounds.data());
    }
    PerChar(state, state.range(0));
}
BENCHMARK(BM_CharacterBounds_Unicode)->Arg(1000)->Arg(32768)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void FormatArguments(benchmark::internal::Benchmark *b)
{
    for (int format = 0; format < static_cast<int>(OutputFormats().size()); ++format)
        for (int characters : { 32767, 1000000 })
            b->Args({ format, characters });
}

void RunFormat(benchmark::State &state, bool merge, bool whole)
{
    const TFormatRow &row = OutputFormats()[static_cast<std::size_t>(state.range(0))];
    const QString text = AsciiText(state.range(1));
    TOutputOptions options;
    options.Merge = merge;
    qint64 bytes = 0;
    const OutputSink sink = [&bytes](QByteArrayView piece) {
        bytes += piece.size();
        benchmark::DoNotOptimize(piece.data());
    };
    for (auto _ : state) {
        if (whole) {
            QByteArray output = BuildOutput(DescribeOutput(text, options), row.Format);
            benchmark::DoNotOptimize(output.data());
        } else {
            WriteOutput(DescribeOutput(text, options), row.Format, sink);
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetLabel(std::string(row.Name));
    PerChar(state, state.range(1));
}

void BM_Format(benchmark::State &state)
{
    RunFormat(state, false, false);
}
BENCHMARK(BM_Format)->Apply(FormatArguments)->Unit(benchmark::kMicrosecond);

void BM_Format_Merged(benchmark::State &state)
{
    RunFormat(state, true, false);
}
BENCHMARK(BM_Format_Merged)->Apply(FormatArguments)->Unit(benchmark::kMicrosecond);

void BM_Format_Whole(benchmark::State &state)
{
    RunFormat(state, false, true);
}
BENCHMARK(BM_Format_Whole)->Apply(FormatArguments)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
