// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One colour channel of a run: named cases, and the engine against the 80-bit extended format of
// the hardware (where the compiler's long double is that format) and against the exact value.
#include "gradient/gradient.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

using Blend = int (*)(int, int, std::int32_t, std::int32_t);

#ifdef LUMIWEFT_SANITIZED
constexpr std::int32_t kSweepSteps = 10; // every run of up to this many steps, all channel pairs
constexpr std::int32_t kModelSweepSteps = 4;
constexpr int kSamples = 40000;
#else
constexpr std::int32_t kSweepSteps = 64;
constexpr std::int32_t kModelSweepSteps = 16;
constexpr int kSamples = 2000000;
#endif

constexpr std::int32_t kLongestRun = 2147483647; // 2^31 - 1, the longest a text makes

QByteArray describe(int a, int b, std::int64_t i, std::int64_t W)
{
    return QByteArray("a=") + QByteArray::number(a) + " b=" + QByteArray::number(b)
        + " i=" + QByteArray::number(i) + " W=" + QByteArray::number(W);
}

#if LDBL_MANT_DIG == 64
constexpr bool kHardwareExtended = true;

// The five operations on the hardware extended type. Every intermediate goes through a volatile
// long double, so none is kept at another precision, fused or reordered. x87 arithmetic rounds to
// the 64-bit significand (the precision control that Linux and the BSDs start with).
struct HardwareWeights {
    long double Q1;
    long double Q2;
};

HardwareWeights hardwareWeights(std::int64_t i, std::int64_t W)
{
    volatile long double w = static_cast<long double>(W);
    volatile long double q1 = static_cast<long double>(W - i) / w;
    volatile long double q2 = static_cast<long double>(i) / w;
    return { q1, q2 };
}

long double hardwareProduct(long double q, int channel)
{
    volatile long double p = q * static_cast<long double>(channel);
    return p;
}

int hardwareRoundedSum(long double p1, long double p2)
{
    volatile long double s = p1 + p2;
    return static_cast<int>(std::lrint(s)); // the default rounding mode: nearest, ties to even
}

int hardwareBlendChannel(int a, int b, std::int64_t i, std::int64_t W)
{
    const HardwareWeights q = hardwareWeights(i, W);
    return hardwareRoundedSum(hardwareProduct(q.Q1, a), hardwareProduct(q.Q2, b));
}
#else
constexpr bool kHardwareExtended = false;
int hardwareBlendChannel(int, int, std::int64_t, std::int64_t)
{
    return -1;
}
#endif

// What rounding may make of the exact value ((W - i) a + i b) / W: the nearest integer, or either
// neighbour of an exact half.
struct Neighbours {
    int Low;
    int High;
    bool Half;
};

Neighbours neighboursOf(int a, int b, std::int64_t i, std::int64_t W)
{
    const std::int64_t exact = (W - i) * a + i * b; // below 2^40 for W < 2^32
    const auto whole = static_cast<int>(exact / W);
    const std::int64_t twice = 2 * (exact % W);
    if (twice < W)
        return { whole, whole, false };
    if (twice > W)
        return { whole + 1, whole + 1, false };
    return { whole, whole + 1, true };
}

std::int64_t gcd(std::int64_t x, std::int64_t y)
{
    while (y != 0) {
        const std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return x;
}

// The inverse of x modulo m, for coprime x and m (m > 1).
std::int64_t inverseModulo(std::int64_t x, std::int64_t m)
{
    std::int64_t r0 = m, r1 = x % m, t0 = 0, t1 = 1;
    while (r1 != 0) {
        const std::int64_t q = r0 / r1;
        std::int64_t t = r0 - q * r1;
        r0 = r1;
        r1 = t;
        t = t0 - q * t1;
        t0 = t1;
        t1 = t;
    }
    return t0 < 0 ? t0 + m : t0;
}

// A step i of a run of W steps (W even) from a to b whose exact value is a half, if there is one:
// i (b - a) = W / 2 modulo W.
bool findHalf(std::mt19937_64 &random, int a, int b, std::int32_t steps, std::int32_t &i)
{
    const std::int64_t W = steps;
    const std::int64_t d = ((b - a) % W + W) % W;
    const std::int64_t g = gcd(d, W);
    if (d == 0 || (W / 2) % g != 0)
        return false;
    const std::int64_t m = W / g;
    // For W up to 2^33 the product stays below 2^63.
    const std::int64_t first = m == 1 ? 0 : (W / 2 / g) * inverseModulo(d / g, m) % m;
    const std::int64_t count = (W - first) / m + 1; // solutions first, first + m, ... up to W
    i = static_cast<std::int32_t>(
        first + m * static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(count)));
    return true;
}

} // namespace

class TestBlendChannel : public QObject {
    Q_OBJECT

private slots:
    void namedCases_data();
    void namedCases();
    void matchesHardwareOnEveryShortRun();
    void modelMatchesHardwareOnEveryShortRun();
    void randomStepsOfLongRuns();
    void longestRuns();
};

void TestBlendChannel::namedCases_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<qint32>("i");
    QTest::addColumn<qint32>("W");
    QTest::addColumn<int>("expected");

    QTest::newRow("green 191.25 rounds down") << 255 << 0 << qint32(1) << qint32(4) << 191;
    QTest::newRow("blue 63.75 rounds up") << 0 << 255 << qint32(1) << qint32(4) << 64;
    QTest::newRow("127.5 at the middle of four steps goes to even 128")
        << 255 << 0 << qint32(2) << qint32(4) << 128;
    QTest::newRow("green to silver 223.5 goes to even 224") << 255 << 192 << qint32(1) << qint32(2) << 224;
    QTest::newRow("251 to 2, 209.5 moved down by the extended format")
        << 251 << 2 << qint32(1) << qint32(6) << 209;
    QTest::newRow("1 to 34, 6.5 moved up by the extended format") << 1 << 34 << qint32(1) << qint32(6) << 7;
    QTest::newRow("253 to 0, 126.5 goes to even 126") << 253 << 0 << qint32(1) << qint32(2) << 126;
    QTest::newRow("255 to 0, 127.5 goes to even 128") << 255 << 0 << qint32(1) << qint32(2) << 128;
    QTest::newRow("step 0 is the start") << 17 << 200 << qint32(0) << qint32(9) << 17;
    QTest::newRow("step W is the end") << 17 << 200 << qint32(9) << qint32(9) << 200;
    QTest::newRow("a run of one step ends at once") << 0 << 255 << qint32(1) << qint32(1) << 255;
    QTest::newRow("equal ends at full strength stay 255") << 255 << 255 << qint32(1) << qint32(3) << 255;
    QTest::newRow("equal ends, odd run") << 77 << 77 << qint32(5) << qint32(11) << 77;
    QTest::newRow("longest run, first step") << 0 << 255 << qint32(1) << kLongestRun << 0;
    QTest::newRow("longest run, last step but one") << 0 << 255 << kLongestRun - 1 << kLongestRun << 255;
    QTest::newRow("longest even run, exact middle")
        << 0 << 255 << (kLongestRun - 1) / 2 << kLongestRun - 1 << 128;
    QTest::newRow("a channel above 255 counts as 255") << 300 << 0 << qint32(0) << qint32(5) << 255;
    QTest::newRow("a negative channel counts as 0") << 40 << -5 << qint32(5) << qint32(5) << 0;
    QTest::newRow("a step past the end counts as the end") << 0 << 200 << qint32(9) << qint32(4) << 200;
    QTest::newRow("a negative step counts as the start") << 30 << 200 << qint32(-3) << qint32(4) << 30;
    QTest::newRow("no steps count as one") << 30 << 200 << qint32(1) << qint32(0) << 200;
    QTest::newRow("a negative step count counts as one") << 30 << 200 << qint32(0) << qint32(-7) << 30;
}

void TestBlendChannel::namedCases()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(qint32, i);
    QFETCH(qint32, W);
    QFETCH(int, expected);
    QCOMPARE(BlendChannel(a, b, i, W), expected);
    QCOMPARE(ExtendedBlendChannel(a, b, i, W), expected);
}

namespace {

// Every channel pair at every step of every run of 1 to maxSteps steps, against the hardware. The
// hardware's weights and products are computed once for all the values that share them.
void sweepAgainstHardware(Blend blend, std::int32_t maxSteps)
{
    if (!kHardwareExtended)
        QSKIP("long double is not the 80-bit extended format here");
#if LDBL_MANT_DIG == 64
    long double p2[256];
    for (std::int32_t W = 1; W <= maxSteps; ++W) {
        for (std::int32_t i = 0; i <= W; ++i) {
            const HardwareWeights q = hardwareWeights(i, W);
            for (int b = 0; b < 256; ++b)
                p2[b] = hardwareProduct(q.Q2, b);
            for (int a = 0; a < 256; ++a) {
                const long double p1 = hardwareProduct(q.Q1, a);
                for (int b = 0; b < 256; ++b) {
                    const int expected = hardwareRoundedSum(p1, p2[b]);
                    if (blend(a, b, i, W) != expected)
                        QFAIL((describe(a, b, i, W) + " gives " + QByteArray::number(blend(a, b, i, W))
                            + ", the extended format " + QByteArray::number(expected))
                                  .constData());
                }
            }
        }
    }
#else
    Q_UNUSED(blend);
    Q_UNUSED(maxSteps);
#endif
}

} // namespace

void TestBlendChannel::matchesHardwareOnEveryShortRun()
{
    sweepAgainstHardware(BlendChannel, kSweepSteps);
}

void TestBlendChannel::modelMatchesHardwareOnEveryShortRun()
{
    sweepAgainstHardware(ExtendedBlendChannel, kModelSweepSteps);
}

void TestBlendChannel::randomStepsOfLongRuns()
{
    // Four kinds of samples, in turn: any step of any run a text can make; short runs; steps whose
    // exact value is a half, where only the extended format decides; steps next to either end.
    std::mt19937_64 random(0x1b2c3d4eu);
    const auto uniform = [&random](std::int32_t low, std::int32_t high) {
        return static_cast<std::int32_t>(low
            + static_cast<std::int64_t>(
                random() % static_cast<std::uint64_t>(std::int64_t { high } - low + 1)));
    };
    int halves = 0;
    int movedFromEven = 0;
    for (int k = 0; k < kSamples; ++k) {
        const int a = static_cast<int>(uniform(0, 255));
        const int b = static_cast<int>(uniform(0, 255));
        std::int32_t W = uniform(1, kLongestRun);
        std::int32_t i = 0;
        switch (k % 4) {
        case 0:
            i = uniform(0, W);
            break;
        case 1:
            W = uniform(1, 4096);
            i = uniform(0, W);
            break;
        case 2:
            W = 2 * uniform(1, kLongestRun / 2);
            if (!findHalf(random, a, b, W, i))
                i = uniform(0, W);
            break;
        default: {
            const std::int32_t nearEnd = uniform(0, 3);
            i = k % 8 == 3 ? std::min(nearEnd, W) : std::max(W - nearEnd, 0);
            break;
        }
        }
        const Neighbours allowed = neighboursOf(a, b, i, W);
        const int result = BlendChannel(a, b, i, W);
        if (result != allowed.Low && result != allowed.High)
            QFAIL(
                (describe(a, b, i, W) + " gives " + QByteArray::number(result) + ", far from the exact value")
                    .constData());
        if (ExtendedBlendChannel(a, b, i, W) != result)
            QFAIL((describe(a, b, i, W) + ": the shortcut and the five operations disagree").constData());
        if (kHardwareExtended && hardwareBlendChannel(a, b, i, W) != result)
            QFAIL((describe(a, b, i, W) + " gives " + QByteArray::number(result) + ", the extended format "
                + QByteArray::number(hardwareBlendChannel(a, b, i, W)))
                      .constData());
        if (allowed.Half) {
            ++halves;
            const int even = allowed.Low % 2 == 0 ? allowed.Low : allowed.High;
            movedFromEven += result != even ? 1 : 0;
        }
    }
    // The samples reach what they are meant to: many halves, and among them some that the
    // extended format moves off the even neighbour.
    QVERIFY2(halves >= kSamples / 8, QByteArray::number(halves).constData());
    QVERIFY(movedFromEven > 0);
}

void TestBlendChannel::longestRuns()
{
    // The top of the range, where the products and the long division come nearest their bounds.
    std::mt19937_64 edges(31);
    for (const std::int32_t W : { kLongestRun, kLongestRun - 1, kLongestRun - 2, kLongestRun - 3 }) {
        for (int k = 0; k < 2000; ++k) {
            const int a = static_cast<int>(edges() % 256);
            const int b = static_cast<int>(edges() % 256);
            auto i = static_cast<std::int32_t>(edges() % (static_cast<std::uint64_t>(W) + 1));
            if (k % 2 == 0 && W % 2 == 0)
                findHalf(edges, a, b, W, i); // keeps the random step when there is no half
            const Neighbours allowed = neighboursOf(a, b, i, W);
            const int result = BlendChannel(a, b, i, W);
            if (result != allowed.Low && result != allowed.High)
                QFAIL((describe(a, b, i, W) + " gives " + QByteArray::number(result)
                    + ", far from the exact value")
                          .constData());
            if (ExtendedBlendChannel(a, b, i, W) != result)
                QFAIL((describe(a, b, i, W) + ": the shortcut and the five operations disagree").constData());
            if (kHardwareExtended && hardwareBlendChannel(a, b, i, W) != result)
                QFAIL((describe(a, b, i, W) + " gives " + QByteArray::number(result)
                    + ", the extended format " + QByteArray::number(hardwareBlendChannel(a, b, i, W)))
                          .constData());
        }
    }
}

QTEST_GUILESS_MAIN(TestBlendChannel)
#include "tst_blend_channel.moc"
