// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How fast the preview frame is composed at the window's design size (outer 512 x 152, client
// 504 x 106, docks 52 and 9) in the design font (Arial, 10 points).
//
//   BM_PlainFill              the baseline: a frame of the outer size made and filled with the
//                             background, the least any redraw does
//   BM_Compose/N              ComposePreviewFrame for N ASCII characters
//   BM_Compose_Unicode/N      the same for N characters of accents, CJK and emoji
//   BM_Compose_Bidi/N         the same for N characters of Latin, Hebrew, Arabic and digits: the
//                             line shaped whole and laid out in visual order
//   BM_ComposeWithContrast/N  what a redraw of the window does for N ASCII characters: the
//                             characters and their colours made once, the contrast readout's
//                             check and the frame from them
//   BM_Keystroke/N            a keystroke at the end of a text of N ASCII characters, as the
//                             window handles it: the edit (a letter typed, then taken back with
//                             BackSpace in the next iteration), the characters brought up to
//                             date and their colours, the contrast readout's check, the whole
//                             frame composed
//                             and put on a window-sized surface in one copy
//   BM_Keystroke_Unicode/N    the same for N characters of accents, CJK and emoji
//   BM_ComposeSimulated/N     the frame as seen with deuteranopia
//   BM_ComposeScaled2/N       ComposePreviewFrame for N ASCII characters on a screen scaled to
//                             200 % (four times the pixels of BM_Compose/N)
//   BM_Selector               the blend-type selector's picture with its four fills
//
// At the end, every line's time is given as a ratio to BM_PlainFill of the same run.
#include "bench/support/bench_support.h"
#include "preview/renderer.h"
#include "preview/selector.h"
#include "text/characters.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString UnicodeText(qsizetype characters)
{
    // Eight characters a unit: precomposed and combining accents, CJK, an emoji with a skin tone,
    // a flag, a ZWJ family and a space.
    const QString unit = u"\u00e9e\u0301漢字👍🏽🇩🇪👨‍👩‍👧 "_s;
    return unit.repeated(characters / 8);
}

using bench::AsciiText;

TPreviewInputs DesignInputs(const QString &text)
{
    return bench::DesignInputs(text, 0xFFFFFF);
}

void BM_PlainFill(benchmark::State &state)
{
    for (auto _ : state) {
        QImage frame(512, 152, QImage::Format_RGB32);
        frame.fill(QColor(Qt::white));
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMicrosecond);

void BM_Compose(benchmark::State &state)
{
    const TPreviewInputs in = DesignInputs(AsciiText(state.range(0)));
    for (auto _ : state) {
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_Compose)->Arg(25)->Arg(1000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ComposeWithContrast(benchmark::State &state)
{
    TPreviewInputs in = DesignInputs(AsciiText(state.range(0)));
    for (auto _ : state) {
        const std::vector<qsizetype> bounds = CharacterBounds(in.Text);
        const auto length = static_cast<std::int32_t>(bounds.size() - 1);
        const std::vector<TCharColor> sequence
            = BuildColorSequence(length, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType, in.Space);
        TContrastReport report = CheckContrast(sequence, length, in.Background, 4.5);
        benchmark::DoNotOptimize(report.Runs.data());
        in.Bounds = &bounds;
        in.Sequence = &sequence;
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ComposeWithContrast)
    ->Arg(25)
    ->Arg(1000)
    ->Arg(32767)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

void Keystrokes(benchmark::State &state, const QString &start)
{
    TPreviewInputs in = DesignInputs(start);
    bench::TKeystrokePath window(in);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            in.Text.chop(1);
        else
            in.Text.append(u'x');
        typed = !typed;
        window.AfterEdit(in);
    }
}

void BM_Keystroke(benchmark::State &state)
{
    Keystrokes(state, AsciiText(state.range(0)));
}
BENCHMARK(BM_Keystroke)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Keystroke_Unicode(benchmark::State &state)
{
    Keystrokes(state, UnicodeText(state.range(0)));
}
BENCHMARK(BM_Keystroke_Unicode)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ComposeSimulated(benchmark::State &state)
{
    TPreviewInputs in = DesignInputs(AsciiText(state.range(0)));
    in.Vision = TColorVision::Deuteranopia;
    for (auto _ : state) {
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ComposeSimulated)->Arg(25)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ComposeScaled2(benchmark::State &state)
{
    TPreviewInputs in = DesignInputs(AsciiText(state.range(0)));
    in.DevicePixelRatio = 2;
    for (auto _ : state) {
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ComposeScaled2)->Arg(25)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_Compose_Unicode(benchmark::State &state)
{
    const TPreviewInputs in = DesignInputs(UnicodeText(state.range(0)));
    for (auto _ : state) {
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_Compose_Unicode)->Arg(24)->Arg(32768)->Unit(benchmark::kMicrosecond);

void BM_Compose_Bidi(benchmark::State &state)
{
    // Twenty-two characters a unit: Latin words, a Hebrew one, an Arabic one, digits.
    const QString unit = u"abc \u05e9\u05dc\u05d5\u05dd \u0633\u0644\u0627\u0645 123 xyz "_s;
    const TPreviewInputs in = DesignInputs(unit.repeated(state.range(0) / 22 + 1).left(state.range(0)));
    for (auto _ : state) {
        QImage frame = ComposePreviewFrame(in);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_Compose_Bidi)->Arg(25)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_Selector(benchmark::State &state)
{
    for (auto _ : state) {
        QImage box = RenderBlendSelector(btInterleaved, 0xFF, 0xFF00, 0xFF0000, 0xFFFFFF);
        benchmark::DoNotOptimize(box.constBits());
    }
}
BENCHMARK(BM_Selector)->Unit(benchmark::kMicrosecond);

// The usual console output, then each line's time over the baseline's: the medians when the run
// has repetitions, otherwise the single runs.
class TRatioReporter : public bench::TRatioReporter {
protected:
    void PrintRatios(const TTimes &times, bool medians) override
    {
        const double *plain = Find(times, "BM_PlainFill");
        if (!plain || *plain <= 0)
            return;
        const double baseline = *plain;
        std::printf("\nratio to BM_PlainFill (%.2f us%s) in this run, and the time in ms:\n", baseline * 1e6,
            medians ? ", medians" : "");
        for (const auto &[name, time] : times)
            std::printf("  %-28s %10.1f %10.3f ms\n", name.c_str(), time / baseline, time * 1e3);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
