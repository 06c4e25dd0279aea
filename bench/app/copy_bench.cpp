// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// "Copy to clipboard" against lumiweft-export's encode path, for the same text and output, in one
// process (headless: the offscreen platform keeps the clipboard in the process).
//
//   BM_CliEncode/F/N   what lumiweft-export does once the text is read: the description of N ASCII
//                      characters and the output of format F (0 font, 1 span, 9 ansi), written
//                      in pieces to /dev/null
//   BM_Copy/F/N        the window's copy command for the same text in the text box: the output,
//                      the clipboard document and text/html built and handed to the clipboard;
//                      peak_per_fragment_byte is the peak resident size above that before the
//                      first copy, per byte of the fragment (the old clipboard's texts live until
//                      the new ones replace them, so after the first copy this is about 4)
//
// At the end, every BM_Copy line is given as a ratio to the BM_CliEncode line of its format and
// length in the same run. LUMIWEFT_BENCH_CHARACTERS=N measures one copy of N characters instead:
//   LUMIWEFT_BENCH_CHARACTERS=50000000 /usr/bin/time -v bench_copy --benchmark_filter=BM_Copy
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "bench/support/bench_support.h"
#include "export/formats.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using bench::AsciiText;

// A line of /proc/self/status in KiB, or -1.
long StatusKiB(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident size (VmHWM) starts again from the resident size.
void ResetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

constexpr TOutputFormat kFormats[] = { TOutputFormat::Font, TOutputFormat::Span, TOutputFormat::Ansi };

TOutputFormat FormatOf(const benchmark::State &state)
{
    return static_cast<TOutputFormat>(state.range(0));
}

void CliEncode(benchmark::State &state)
{
    const QString text = AsciiText(state.range(1));
    FILE *null = std::fopen("/dev/null", "wb");
    const OutputSink sink = [null](QByteArrayView piece) {
        std::fwrite(piece.data(), 1, static_cast<std::size_t>(piece.size()), null);
    };
    for (auto _ : state)
        WriteOutput(DescribeOutput(text, TOutputOptions {}), FormatOf(state), sink);
    std::fclose(null);
}

void Copy(benchmark::State &state)
{
    const QString text = AsciiText(state.range(1));
    if (fmMain->edMain->maxLength() < text.size()) // as for a longer text stored in the settings
        fmMain->edMain->setMaxLength(static_cast<int>(text.size()));
    fmMain->edMain->setText(text);
    fmMain->FOutputFormat = FormatOf(state);
    const long before = StatusKiB("VmRSS:");
    ResetPeak();
    for (auto _ : state)
        fmMain->PutCodeOnClipboard();
    // The peak resident size above that before the first copy, against the fragment.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const auto fragment = static_cast<double>(copied->data(u"text/plain"_s).size());
    state.counters["peak_per_fragment_byte"]
        = static_cast<double>(StatusKiB("VmHWM:") - before) * 1024 / fragment;
    fmMain->edMain->clear();
}

// LUMIWEFT_BENCH_CHARACTERS=N: that length alone, in the font format, copied once (the first copy
// of a long text, for /usr/bin/time -v's peak).
void Sizes(benchmark::internal::Benchmark *b)
{
    if (const int n = qEnvironmentVariableIntValue("LUMIWEFT_BENCH_CHARACTERS"); n > 0) {
        b->Args({ static_cast<int>(TOutputFormat::Font), n })->Iterations(1);
    } else {
        for (const TOutputFormat format : kFormats)
            for (const int length : { 1'000, 100'000, 1'000'000 })
                b->Args({ static_cast<int>(format), length });
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(CliEncode)->Name("BM_CliEncode")->Apply(Sizes);
BENCHMARK(Copy)->Name("BM_Copy")->Apply(Sizes);

class TRatioReporter : public bench::TRatioReporter {
protected:
    void PrintRatios(const TTimes &times, bool) override
    {
        std::printf("\ncopy against the CLI's encode path, same format and text, this run:\n");
        for (const auto &[name, time] : times) {
            if (!name.starts_with("BM_Copy/"))
                continue;
            const double *cli = Find(times, "BM_CliEncode/" + name.substr(8));
            if (cli && *cli > 0)
                std::printf("  %-24s %6.2fx  (%.3f ms against %.3f ms)\n", name.c_str(), time / *cli,
                    time * 1e3, *cli * 1e3);
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir config; // never the user's settings
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    CreateForms();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    DestroyForms();
    return 0;
}
