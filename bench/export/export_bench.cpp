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
//
// per_char is the time per character; compare lines of one run with each other (flatness from
// 1,000 to 1,000,000 characters, the fragment against the floor).
#include "export/characters.h"
#include "export/html_fragment.h"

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

} // namespace

BENCHMARK_MAIN();
