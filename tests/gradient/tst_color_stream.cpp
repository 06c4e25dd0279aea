// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The colour stream hands out exactly the colours of the colour sequence, in any block size, and
// over long texts exactly the colour of each step worked out on its own (the sequence is built
// from the stream's stretches); a sequence made again in the memory of the one before is the same.
#include "gradient/perception.h"

#include <QTest>

#include <array>

namespace {

constexpr TColor C1 = MakeColor(10, 200, 30);
constexpr TColor C2 = MakeColor(250, 5, 120);
constexpr TColor C3 = MakeColor(60, 90, 255);
constexpr TColor C4 = MakeColor(0, 170, 77);

using TPalette = std::array<TColor, 4>;

TColor StepOf(TColor from, TColor to, std::int32_t i, std::int32_t W)
{
    return MakeColor(BlendChannel(RedOf(from), RedOf(to), i, W),
        BlendChannel(GreenOf(from), GreenOf(to), i, W), BlendChannel(BlueOf(from), BlueOf(to), i, W));
}

// The colour of entry i (from 0) of a text of length characters, each step divided out alone.
TColor EntryOf(std::int32_t length, const TPalette &c, TBlendType type, std::int32_t i)
{
    const std::int32_t steps = std::max(length - 1, 1);
    if (type == btThreeColor) {
        const bool even = steps % 2 == 0;
        const std::int32_t half = even ? steps / 2 : std::max<std::int32_t>((steps - 1) / 2, 1);
        return i <= half ? StepOf(c[0], c[1], i, half)
                         : StepOf(c[1], c[2], i - (even ? half : half + 1), half);
    }
    if (type == btTwoColor || i % 2 == 0)
        return StepOf(c[0], c[2], i, steps);
    return StepOf(type == btFanOut ? c[0] : c[1], type == btFanIn ? c[2] : c[3], i, steps);
}

} // namespace

class TstColorStream : public QObject {
    Q_OBJECT

private slots:
    // Every blend type (and values outside the five), both spaces, the short lengths where the
    // runs' shapes change and a long one, in blocks of 1, 3 and 1000.
    void sameAsSequence()
    {
        const TBlendType types[] = { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 7, -1 };
        const std::int32_t lengths[] = { -3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100, 1001, 4097 };
        for (const TBlendSpace space : { TBlendSpace::Srgb, TBlendSpace::OkLab })
            for (const TBlendType type : types)
                for (const std::int32_t length : lengths)
                    for (const std::size_t block :
                        { std::size_t { 1 }, std::size_t { 3 }, std::size_t { 1000 } }) {
                        const std::vector<TCharColor> sequence
                            = BuildColorSequence(length, C1, C2, C3, C4, type, space);
                        TColorStream stream(length, C1, C2, C3, C4, type, space);
                        QCOMPARE(stream.Count(), static_cast<std::int64_t>(sequence.size()));
                        std::vector<TColor> streamed;
                        std::vector<TColor> piece(block);
                        while (const std::size_t n = stream.Next(piece.data(), block))
                            streamed.insert(streamed.end(), piece.begin(),
                                piece.begin() + static_cast<std::ptrdiff_t>(n));
                        QCOMPARE(streamed.size(), sequence.size());
                        for (std::size_t k = 0; k < sequence.size(); ++k) {
                            QCOMPARE(sequence[k].Position, static_cast<std::int32_t>(k + 1));
                            if (streamed[k] != sequence[k].Color)
                                QFAIL(qPrintable(
                                    QStringLiteral("type %1, length %2, space %3, block %4: entry %5 differs")
                                        .arg(type)
                                        .arg(length)
                                        .arg(static_cast<int>(space))
                                        .arg(block)
                                        .arg(k + 1)));
                        }
                        QCOMPARE(stream.Next(piece.data(), block), std::size_t { 0 });
                    }
    }

    // A sequence made again in the memory of the one before is the sequence of its own length,
    // growing and shrinking as typing makes it, in every type and both spaces; it keeps its memory
    // while the text grows by a little, and lets most of it go once the text is far shorter.
    void rebuiltInItsOwnMemory()
    {
        const std::int32_t lengths[] = { 0, 1, 5, 4097, 4098, 4097, 4099, 3, 4097 };
        for (const TBlendSpace space : { TBlendSpace::Srgb, TBlendSpace::OkLab })
            for (const TBlendType type : { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 7 }) {
                std::vector<TCharColor> sequence;
                for (const std::int32_t length : lengths) {
                    RebuildColorSequence(sequence, length, C1, C2, C3, C4, type, space);
                    QCOMPARE(sequence, BuildColorSequence(length, C1, C2, C3, C4, type, space));
                }
            }
        std::vector<TCharColor> sequence;
        RebuildColorSequence(sequence, 100000, C1, C2, C3, C4, btTwoColor, TBlendSpace::Srgb);
        const TCharColor *memory = sequence.data();
        for (std::int32_t length = 100001; length < 100100; ++length)
            RebuildColorSequence(sequence, length, C1, C2, C3, C4, btTwoColor, TBlendSpace::Srgb);
        QCOMPARE(sequence.data(), memory);
        RebuildColorSequence(sequence, 10, C1, C2, C3, C4, btTwoColor, TBlendSpace::Srgb);
        QCOMPARE(sequence, BuildColorSequence(10, C1, C2, C3, C4, btTwoColor));
        QVERIFY(sequence.capacity() < 1000);
    }

    // Long texts, where the stream hands out stretches of one colour: every stretch must end
    // exactly where a channel changes or meets an exact half (an even step count and odd
    // differences make many), in rising and falling channels, alone and in turns.
    void longRuns()
    {
        const TPalette steep = { MakeColor(0, 255, 3), MakeColor(255, 0, 254), MakeColor(1, 128, 255),
            MakeColor(254, 127, 0) };
#ifdef LUMIWEFT_SANITIZED
        // Every entry divided out alone takes long there: the steep colours, which end the most
        // stretches, and an odd and an even step count.
        const std::initializer_list<std::int32_t> lengths = { 1'000'003, 65'537 };
        const std::initializer_list<TPalette> palettes = { steep };
#else
        const std::initializer_list<std::int32_t> lengths = { 1'000'003, (1 << 20) + 1, 65'537 };
        const std::initializer_list<TPalette> palettes = { steep, { C1, C2, C3, C4 } };
#endif
        for (const std::int32_t length : lengths)
            for (const TBlendType type : { btTwoColor, btInterleaved, btFanIn, btThreeColor })
                for (const TPalette &c : palettes) {
                    const std::vector<TCharColor> sequence
                        = BuildColorSequence(length, c[0], c[1], c[2], c[3], type, TBlendSpace::Srgb);
                    TColorStream stream(length, c[0], c[1], c[2], c[3], type, TBlendSpace::Srgb);
                    std::vector<TColor> piece(1021);
                    std::size_t at = 0;
                    while (const std::size_t n = stream.Next(piece.data(), piece.size()))
                        for (std::size_t k = 0; k < n; ++k, ++at)
                            if (at >= sequence.size() || piece[k] != sequence[at].Color
                                || piece[k] != EntryOf(length, c, type, static_cast<std::int32_t>(at)))
                                QFAIL(qPrintable(QStringLiteral("type %1, length %2: entry %3 differs")
                                                     .arg(type)
                                                     .arg(length)
                                                     .arg(at + 1)));
                    QCOMPARE(at, sequence.size());
                }
    }
};

QTEST_APPLESS_MAIN(TstColorStream)
#include "tst_color_stream.moc"
