// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Blending in OKLab, the WCAG contrast ratio and the colour-vision matrices, each checked against
// values computed independently here or published elsewhere.
#include "gradient/perception.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

TColor Hex(const char *rrggbb)
{
    const uint v = QByteArray(rrggbb).toUInt(nullptr, 16);
    return MakeColor(
        static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF));
}

// WCAG 2.1's definition written out once more, from the hex digits, as a reference.
double ReferenceRatio(const char *a, const char *b)
{
    const auto luminance = [](const char *rrggbb) {
        double channel[3];
        for (int k = 0; k < 3; ++k) {
            const double srgb = QByteArray(rrggbb + 2 * k, 2).toInt(nullptr, 16) / 255.0;
            channel[k] = srgb <= 0.03928 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
        }
        return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestPerception : public QObject {
    Q_OBJECT
private slots:
    void srgbSpaceIsTheEngineBitForBit();
    void okLabCoordinatesMatchPublishedValues_data();
    void okLabCoordinatesMatchPublishedValues();
    void okLabEndsAreExact();
    void okLabGreysFollowTheCubeOfLightness();
    void okLabKeepsTheRunsOfEveryBlendType();
    void contrastMatchesReference_data();
    void contrastMatchesReference();
    void largeTextThreshold();
    void contrastRunsAndCounts();
    void contrastOfEveryEntryOnItsOwn();
    void contrastWhereStretchesBreak();
    void colorVisionMatricesArePublishedValues();
    void colorVisionKeepsGreysAndMergesConfusedColours();
};

void TestPerception::srgbSpaceIsTheEngineBitForBit()
{
    QRandomGenerator random(14);
    for (int round = 0; round < 2000; ++round) {
        const auto length = static_cast<std::int32_t>(random.bounded(0, 40));
        const TColor c[4] = { random.generate(), random.generate(), random.generate(), random.generate() };
        const auto type = static_cast<TBlendType>(random.bounded(-1, 7));
        QCOMPARE(BuildColorSequence(length, c[0], c[1], c[2], c[3], type, TBlendSpace::Srgb),
            BuildColorSequence(length, c[0], c[1], c[2], c[3], type));
    }
}

void TestPerception::okLabCoordinatesMatchPublishedValues_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // The sRGB primaries and white in OKLab, as CSS Color 4 and Ottosson's own tables give them.
    QTest::newRow("white") << "FFFFFF" << 1.0 << 0.0 << 0.0;
    QTest::newRow("red") << "FF0000" << 0.62796 << 0.22486 << 0.12585;
    QTest::newRow("lime") << "00FF00" << 0.86644 << -0.23389 << 0.17950;
    QTest::newRow("blue") << "0000FF" << 0.45201 << -0.03246 << -0.31153;
    QTest::newRow("black") << "000000" << 0.0 << 0.0 << 0.0;
}

void TestPerception::okLabCoordinatesMatchPublishedValues()
{
    QFETCH(QString, colour);
    QFETCH(double, L);
    QFETCH(double, a);
    QFETCH(double, b);
    const auto lab = OkLabOf(Hex(colour.toLatin1().constData()));
    QVERIFY2(std::abs(lab[0] - L) < 5e-4, qPrintable(QString::number(lab[0])));
    QVERIFY2(std::abs(lab[1] - a) < 5e-4, qPrintable(QString::number(lab[1])));
    QVERIFY2(std::abs(lab[2] - b) < 5e-4, qPrintable(QString::number(lab[2])));
}

void TestPerception::okLabEndsAreExact()
{
    // Every 8-bit colour (on a grid that touches every value of each channel in turn) comes back
    // from OKLab unchanged, so a run starts and ends exactly on its two colours.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const TColor c = MakeColor(r, g, b);
                const TColor other = MakeColor(255 - g, b, r);
                if (OkLabStep(c, other, 0, 9) != c || OkLabStep(other, c, 9, 9) != c)
                    QFAIL(qPrintable(QStringLiteral("%1 %2 %3").arg(r).arg(g).arg(b)));
            }
}

void TestPerception::okLabGreysFollowTheCubeOfLightness()
{
    // Between black and white only L moves, linearly; L is the cube root of the luminance, so step
    // i of W has the linear value (i / W)^3, written here with the sRGB curve.
    for (std::int32_t W = 1; W <= 24; ++W)
        for (std::int32_t i = 0; i <= W; ++i) {
            const double linear = std::pow(static_cast<double>(i) / static_cast<double>(W), 3);
            const double encoded
                = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
            const int grey = static_cast<int>(std::nearbyint(encoded * 255));
            QCOMPARE(OkLabStep(0, 0xFFFFFF, i, W), MakeColor(grey, grey, grey));
        }
    // Three characters from black to white: the middle is L = 0.5, sRGB 99, where the sRGB blend
    // gives 128.
    const auto oklab = BuildColorSequence(3, 0, 0, 0xFFFFFF, 0, btTwoColor, TBlendSpace::OkLab);
    QCOMPARE(oklab[1].Color, MakeColor(99, 99, 99));
    QCOMPARE(BuildColorSequence(3, 0, 0, 0xFFFFFF, 0, btTwoColor)[1].Color, MakeColor(128, 128, 128));
}

void TestPerception::okLabKeepsTheRunsOfEveryBlendType()
{
    const TColor c1 = MakeColor(10, 200, 30), c2 = MakeColor(250, 5, 120), c3 = MakeColor(60, 90, 255),
                 c4 = MakeColor(0, 170, 77);
    for (TBlendType type : { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 9 })
        for (std::int32_t length : { 0, 1, 2, 3, 4, 5, 6, 7, 12, 13 }) {
            const auto srgb = BuildColorSequence(length, c1, c2, c3, c4, type);
            const auto oklab = BuildColorSequence(length, c1, c2, c3, c4, type, TBlendSpace::OkLab);
            QCOMPARE(oklab.size(), srgb.size());
            for (std::size_t k = 0; k < srgb.size(); ++k) {
                QCOMPARE(oklab[k].Position, srgb[k].Position);
                // Wherever the engine's step is one of the four colours exactly (a run's ends),
                // so is OKLab's; in between the two lie close, never far apart.
                const bool end = srgb[k].Color == c1 || srgb[k].Color == c2 || srgb[k].Color == c3
                    || srgb[k].Color == c4;
                if (end)
                    QCOMPARE(oklab[k].Color, srgb[k].Color);
            }
        }
}

void TestPerception::contrastMatchesReference_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("published"); // 0 where only the reference formula is compared
    QTest::newRow("black on white") << "000000"
                                    << "FFFFFF" << 21.0;
    QTest::newRow("white on white") << "FFFFFF"
                                    << "FFFFFF" << 1.0;
    QTest::newRow("#777 on white, just failing AA") << "777777"
                                                    << "FFFFFF" << 4.48;
    QTest::newRow("#767676 on white, the lightest grey passing AA") << "767676"
                                                                    << "FFFFFF" << 4.54;
    QTest::newRow("#595959 on white") << "595959"
                                      << "FFFFFF" << 7.0;
    QTest::newRow("red on white") << "FF0000"
                                  << "FFFFFF" << 4.0;
    QTest::newRow("blue on white") << "0000FF"
                                   << "FFFFFF" << 8.59;
    QTest::newRow("lime on black") << "00FF00"
                                   << "000000" << 15.3;
    QTest::newRow("lime on blue") << "00FF00"
                                  << "0000FF" << 0.0;
    QTest::newRow("near the linear branch") << "0A0A0A"
                                            << "0B0B0B" << 0.0;
    QTest::newRow("silver on black") << "C0C0C0"
                                     << "000000" << 0.0;
    QTest::newRow("teal on orange") << "008080"
                                    << "FF8040" << 0.0;
    QTest::newRow("order does not matter") << "FFFFFF"
                                           << "336699" << 0.0;
}

void TestPerception::contrastMatchesReference()
{
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    QFETCH(double, published);
    const QByteArray f = foreground.toLatin1(), b = background.toLatin1();
    const double ratio = ContrastRatio(Hex(f.constData()), Hex(b.constData()));
    QVERIFY(std::abs(ratio - ReferenceRatio(f.constData(), b.constData())) < 1e-12);
    QVERIFY(std::abs(ratio - ContrastRatio(Hex(b.constData()), Hex(f.constData()))) < 1e-12);
    if (published > 0)
        QVERIFY2(std::abs(ratio - published) < 0.005, qPrintable(QString::number(ratio, 'f', 4)));
}

void TestPerception::largeTextThreshold()
{
    QCOMPARE(RequiredContrast(10, false), 4.5);
    QCOMPARE(RequiredContrast(17.9, false), 4.5);
    QCOMPARE(RequiredContrast(18, false), 3.0);
    QCOMPARE(RequiredContrast(13.9, true), 4.5);
    QCOMPARE(RequiredContrast(14, true), 3.0);
    QCOMPARE(RequiredContrast(14, false), 4.5);
}

void TestPerception::contrastRunsAndCounts()
{
    // Black background; characters: white, black, black, white, navy, past-the-end entry.
    const std::vector<TCharColor> sequence = { { 1, 0xFFFFFF }, { 2, 0 }, { 3, MakeColor(40, 40, 40) },
        { 4, 0xFFFFFF }, { 5, MakeColor(0, 0, 128) }, { 6, 0 } };
    const TContrastReport report = CheckContrast(sequence, 5, 0, 4.5);
    QCOMPARE(report.Characters, 5);
    QCOMPARE(report.Below, 3);
    QCOMPARE(report.Lowest, 1.0);
    QCOMPARE(report.Runs.size(), std::size_t(2));
    QCOMPARE(report.Runs[0].First, 2);
    QCOMPARE(report.Runs[0].Last, 3);
    QCOMPARE(report.Runs[0].Worst, 1.0);
    QCOMPARE(report.Runs[1].First, 5);
    QCOMPARE(report.Runs[1].Last, 5);
    QVERIFY(std::abs(report.Runs[1].Worst - ContrastRatio(MakeColor(0, 0, 128), 0)) < 1e-12);
    // A ratio exactly at the threshold passes; an empty text has nothing to fail.
    const TContrastReport exact = CheckContrast({ { 1, 0xFFFFFF }, { 2, 0xFFFFFF } }, 2, 0xFFFFFF, 1.0);
    QCOMPARE(exact.Below, 0);
    const TContrastReport empty = CheckContrast(sequence, 0, 0, 4.5);
    QCOMPARE(empty.Characters, 0);
    QCOMPARE(empty.Below, 0);
    QCOMPARE(empty.Lowest, 21.0);
}

// The check keeps the ratios of recent colours; the report must be that of every entry's own
// ratio, whatever order the colours come in (runs, alternation, a colour coming back later).
void TestPerception::contrastOfEveryEntryOnItsOwn()
{
    const TColor grey = MakeColor(90, 90, 90);
    const TColor navy = MakeColor(0, 0, 128);
    std::vector<std::vector<TCharColor>> sequences = {
        BuildColorSequence(997, 0xFFFFFF, grey, 0, navy, btInterleaved),
        BuildColorSequence(1000, navy, grey, 0xFFFFFF, 0, btThreeColor),
        { { 1, grey }, { 2, navy }, { 3, grey | 0xFF000000u }, { 4, 0 }, { 5, navy }, { 6, grey }, { 7, 0 } },
    };
    for (const std::vector<TCharColor> &sequence : sequences) {
        const auto length = static_cast<std::int32_t>(sequence.size());
        const TContrastReport report = CheckContrast(sequence, length, grey, 4.5);
        int below = 0;
        double lowest = 21;
        std::int32_t runs = 0;
        for (std::size_t k = 0; k < sequence.size(); ++k) {
            const double ratio = ContrastRatio(sequence[k].Color, grey);
            lowest = std::min(lowest, ratio);
            if (ratio < 4.5) {
                ++below;
                if (k == 0 || !(ContrastRatio(sequence[k - 1].Color, grey) < 4.5))
                    ++runs;
            }
        }
        QCOMPARE(report.Characters, length);
        QCOMPARE(report.Below, below);
        QCOMPARE(report.Lowest, lowest);
        QCOMPARE(static_cast<std::int32_t>(report.Runs.size()), runs);
    }
}

// Entries that colour the next characters alike are taken as one stretch; the report must still
// be that of the entries one by one where a stretch breaks or ends: a gap in the positions, a
// position again or going back, entries before the text or past its end, the text's end inside a
// stretch, and a colour that differs only in its ignored top byte (the same colour).
void TestPerception::contrastWhereStretchesBreak()
{
    const TColor grey = MakeColor(90, 90, 90);
    const TColor navy = MakeColor(0, 0, 128);
    const TColor white = 0xFFFFFF;
    struct TCase {
        std::vector<TCharColor> Sequence;
        std::int32_t Length;
    };
    std::vector<TCase> cases = {
        { { { 1, navy }, { 2, navy }, { 3, navy | 0xFF000000u }, { 4, white }, { 5, white }, { 7, navy },
              { 8, navy }, { 8, navy }, { 9, navy }, { 0, navy }, { 10, navy }, { 11, navy }, { 3, navy },
              { 4, navy }, { -2, white }, { 12, white } },
            10 },
        { BuildColorSequence(5000, navy, grey, white, 0, btTwoColor), 3500 },
        { BuildColorSequence(4001, white, grey, navy, 0, btThreeColor), 4001 },
    };
    for (const TCase &c : cases) {
        TContrastReport expected;
        for (const TCharColor &entry : c.Sequence) {
            if (entry.Position < 1 || entry.Position > c.Length)
                continue;
            const double ratio = ContrastRatio(entry.Color, grey);
            ++expected.Characters;
            expected.Lowest = std::min(expected.Lowest, ratio);
            if (!(ratio < 4.5))
                continue;
            ++expected.Below;
            if (!expected.Runs.empty() && expected.Runs.back().Last + 1 == entry.Position) {
                expected.Runs.back().Last = entry.Position;
                expected.Runs.back().Worst = std::min(expected.Runs.back().Worst, ratio);
            } else {
                expected.Runs.push_back({ entry.Position, entry.Position, ratio });
            }
        }
        const TContrastReport report = CheckContrast(c.Sequence, c.Length, grey, 4.5);
        QCOMPARE(report.Characters, expected.Characters);
        QCOMPARE(report.Below, expected.Below);
        QCOMPARE(report.Lowest, expected.Lowest);
        QCOMPARE(report.Runs, expected.Runs);
    }
}

void TestPerception::colorVisionMatricesArePublishedValues()
{
    // Machado, Oliveira and Fernandes (2009), table of matrices at severity 1.0.
    const TMatrix3 protan { { { 0.152286, 1.052583, -0.204868 }, { 0.114503, 0.786281, 0.099216 },
        { -0.003882, -0.048116, 1.051998 } } };
    const TMatrix3 deutan { { { 0.367322, 0.860646, -0.227968 }, { 0.280085, 0.672501, 0.047413 },
        { -0.011820, 0.042940, 0.968881 } } };
    const TMatrix3 tritan { { { 1.255528, -0.076749, -0.178779 }, { -0.078411, 0.930809, 0.147602 },
        { 0.004733, 0.691367, 0.303900 } } };
    QCOMPARE(ColorVisionMatrix(TColorVision::Protanopia), protan);
    QCOMPARE(ColorVisionMatrix(TColorVision::Deuteranopia), deutan);
    QCOMPARE(ColorVisionMatrix(TColorVision::Tritanopia), tritan);
    for (TColorVision vision : { TColorVision::Protanopia, TColorVision::Deuteranopia,
             TColorVision::Tritanopia, TColorVision::Achromatopsia })
        for (const auto &row : ColorVisionMatrix(vision))
            QVERIFY(std::abs(row[0] + row[1] + row[2] - 1) < 2e-6); // white stays white
}

void TestPerception::colorVisionKeepsGreysAndMergesConfusedColours()
{
    for (TColorVision vision : { TColorVision::Normal, TColorVision::Protanopia, TColorVision::Deuteranopia,
             TColorVision::Tritanopia, TColorVision::Achromatopsia })
        for (int v = 0; v < 256; ++v)
            QCOMPARE(SimulateColorVision(MakeColor(v, v, v), vision), MakeColor(v, v, v));
    QCOMPARE(SimulateColorVision(0xAB123456u, TColorVision::Normal), TColor(0x123456));
    // Achromatopsia: the luminance of red, 0.2126, in every channel (sRGB 127).
    QCOMPARE(
        SimulateColorVision(MakeColor(255, 0, 0), TColorVision::Achromatopsia), MakeColor(127, 127, 127));
    // Red and green, far apart in hue with normal vision, come close in hue (OKLab's a and b) for
    // the red-green deficiencies and stay apart for tritanopia.
    const auto hueDistance = [](TColor a, TColor b) {
        const auto x = OkLabOf(a), y = OkLabOf(b);
        return std::hypot(x[1] - y[1], x[2] - y[2]);
    };
    const TColor red = MakeColor(200, 60, 40), green = MakeColor(90, 150, 40);
    const double normal = hueDistance(red, green);
    const auto seen = [&](TColorVision vision) {
        return hueDistance(SimulateColorVision(red, vision), SimulateColorVision(green, vision)) / normal;
    };
    QVERIFY(seen(TColorVision::Protanopia) < 0.25);
    QVERIFY(seen(TColorVision::Deuteranopia) < 0.25);
    QVERIFY(seen(TColorVision::Tritanopia) > 0.5);
    QVERIFY(seen(TColorVision::Achromatopsia) < 1e-3);
}

QTEST_GUILESS_MAIN(TestPerception)
#include "tst_perception.moc"
