// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the benchmarks share: the texts they type, the design's preview, the window's work after
// an edit, and a console reporter that hands each benchmark's time to a ratio printout.
#pragma once

#include "gradient/gradient.h"
#include "gradient/perception.h"
#include "preview/renderer.h"
#include "text/characters.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline QString AsciiText(qsizetype characters)
{
    using namespace Qt::StringLiterals;
    return u"Welcome to the Lumiweft. "_s.repeated(characters / 25 + 1).left(characters);
}

// The preview of the main window as designed, with the default colours.
inline TPreviewInputs DesignInputs(const QString &text, TColor background)
{
    TPreviewInputs in;
    in.Text = text;
    in.Background = background;
    in.Color1 = DefaultColors[0];
    in.Color2 = DefaultColors[1];
    in.Color3 = DefaultColors[2];
    in.Color4 = DefaultColors[3];
    in.BlendType = btTwoColor;
    in.Font = QFont(QStringLiteral("Arial"), 10);
    in.ClientWidth = 504;
    in.ClientHeight = 106;
    in.OuterWidth = 512;
    in.OuterHeight = 152;
    in.TopDockHeight = 52;
    in.BottomDockHeight = 9;
    return in;
}

// The window's work after each edit of the text: its characters brought up to date around the
// edit, the colours, the contrast check, the whole frame composed and put on the window.
class TKeystrokePath {
public:
    explicit TKeystrokePath(const TPreviewInputs &in)
        : FBefore(in.Text)
        , FBounds(CharacterBounds(in.Text))
        , FWindow(in.OuterWidth, in.OuterHeight, QImage::Format_RGB32)
    { }

    void AfterEdit(TPreviewInputs &in)
    {
        UpdateCharacterBounds(FBounds, FBefore, in.Text);
        FBefore = in.Text;
        const auto length = static_cast<std::int32_t>(FBounds.size() - 1);
        const std::vector<TCharColor> sequence
            = BuildColorSequence(length, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType, in.Space);
        TContrastReport report = CheckContrast(sequence, length, in.Background, 4.5);
        benchmark::DoNotOptimize(report.Runs.data());
        in.Bounds = &FBounds;
        in.Sequence = &sequence;
        const QImage frame = ComposePreviewFrame(in);
        QPainter painter(&FWindow);
        painter.drawImage(QPoint(0, 0), frame, QRect(0, 0, in.ClientWidth, in.ClientHeight));
        painter.end();
        benchmark::DoNotOptimize(FWindow.constBits());
        in.Bounds = nullptr;
        in.Sequence = nullptr;
    }

private:
    QString FBefore;
    std::vector<qsizetype> FBounds;
    QImage FWindow;
};

// The usual console output, then PrintRatios with each benchmark's time in seconds, in the order
// they ran: the medians when the run has repetitions, otherwise the first of each.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using TTimes = std::vector<std::pair<std::string, double>>;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const double seconds
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                Add(FSingle, run.run_name.str(), seconds);
            else if (run.aggregate_name == "median")
                Add(FMedian, run.run_name.str(), seconds);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintRatios(FMedian.empty() ? FSingle : FMedian, !FMedian.empty());
    }

    static const double *Find(const TTimes &times, const std::string &name)
    {
        for (const auto &[n, seconds] : times)
            if (n == name)
                return &seconds;
        return nullptr;
    }

protected:
    virtual void PrintRatios(const TTimes &times, bool medians) = 0;

private:
    static void Add(TTimes &times, const std::string &name, double seconds)
    {
        if (!Find(times, name))
            times.emplace_back(name, seconds);
    }

    TTimes FSingle, FMedian;
};

} // namespace bench
