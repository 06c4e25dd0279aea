// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The colour sequence: which run colours which position, how many entries there are, and the
// colours of the worked examples.
#include "gradient/gradient.h"

#include <QTest>

#include <climits>

namespace {

// Four colours that differ in every channel, so that any mix-up of colours or runs shows.
constexpr TColor C1 = MakeColor(10, 200, 30);
constexpr TColor C2 = MakeColor(250, 5, 120);
constexpr TColor C3 = MakeColor(60, 90, 255);
constexpr TColor C4 = MakeColor(0, 170, 77);

// The five named blend types. Values outside this list are exercised by firstAndLastColours and
// otherBlendTypesAreInterleaved.
const TBlendType kAllTypes[] = { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor };

// Red comes first and each channel is padded to two digits, so the results have equal length and
// can be compared as text: C4, with channels 0, 170 and 77, gives 00AA4D.
QString hexOf(TColor c)
{
    return QStringLiteral("%1%2%3")
        .arg(RedOf(c), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(c), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The colours in hex, space-separated; fails unless the positions run 1, 2, ... in order.
QString colours(const std::vector<TCharColor> &sequence)
{
    QStringList hex;
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        // The complaint is returned in place of the colours. It can never equal an expected list,
        // so the caller's comparison fails and prints where the positions went wrong.
        if (sequence[k].Position != static_cast<std::int32_t>(k + 1))
            return QStringLiteral("position %1 at entry %2").arg(sequence[k].Position).arg(k + 1);
        hex << hexOf(sequence[k].Color);
    }
    return hex.join(QLatin1Char(' '));
}

// Blends each channel on its own through BlendChannel. Step 1 of 2 from C1 to C3 takes red to 35,
// green to 145 and blue from 142.5 to the even 142, which is 23918E.
TColor stepOf(TColor from, TColor to, std::int32_t i, std::int32_t W)
{
    return MakeColor(BlendChannel(RedOf(from), RedOf(to), i, W),
        BlendChannel(GreenOf(from), GreenOf(to), i, W), BlendChannel(BlueOf(from), BlueOf(to), i, W));
}

// Reads "C1", "S", "C1>C3 2/3" (step 2 of the run from C1 to C3 over 3 steps) with the colours
// above; S and F are the second run's colours of the alternating blend types.
TColor colourOf(const QString &term, TBlendType type)
{
    // The second run goes from C1 to C4 with fan out, from C2 to C3 with fan in and from C2 to C4
    // with interleaved. The two plain types also get C2 and C4 here, but their terms do not use S
    // or F.
    const TColor s = type == btFanOut ? C1 : C2;
    const TColor f = type == btFanIn ? C3 : C4;
    const auto named = [&](QStringView name) -> TColor {
        if (name == u"C1")
            return C1;
        if (name == u"C2")
            return C2;
        if (name == u"C3")
            return C3;
        if (name == u"C4")
            return C4;
        if (name == u"S")
            return s;
        if (name == u"F")
            return f;
        // Ends the whole program, so a misspelt term in a table cannot pass for a colour.
        qFatal("unknown colour %s", qPrintable(name.toString()));
    };
    // A term without a blank is a colour by itself; otherwise the first part names the two ends of
    // the run and the second gives step and step count.
    const QStringList parts = term.split(QLatin1Char(' '));
    if (parts.size() == 1)
        return named(parts[0]);
    const QStringList run = parts[0].split(QLatin1Char('>'));
    const QStringList step = parts[1].split(QLatin1Char('/'));
    return stepOf(named(run[0]), named(run[1]), step[0].toInt(), step[1].toInt());
}

QString expectedColours(const QString &terms, TBlendType type)
{
    QStringList hex;
    // The separator includes the blank. Without it two terms would stay joined, and colourOf would
    // stop on the unknown name.
    for (const QString &term : terms.split(QStringLiteral("; ")))
        hex << hexOf(colourOf(term, type));
    return hex.join(QLatin1Char(' '));
}

QString typeName(TBlendType type)
{
    switch (type) {
    case btTwoColor:
        return QStringLiteral("two colour");
    case btFanOut:
        return QStringLiteral("fan out");
    case btInterleaved:
        return QStringLiteral("interleaved");
    case btFanIn:
        return QStringLiteral("fan in");
    case btThreeColor:
        return QStringLiteral("three colour");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

} // namespace

// Expected colours come from three sources: hex written out by hand in workedExamples, short terms
// that colourOf works out through BlendChannel, and the step arithmetic repeated in
// everyStepAsItsOwnBlend. The terms therefore test which run and step an entry takes, while the
// hex values also pin down the rounding.
class TestColorSequence : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data before the test of the same name and then runs that
    // test once for each row added.
    void workedExamples_data();
    void workedExamples();
    void shortTexts_data();
    void shortTexts();
    void landmarksOfLongTexts_data();
    void landmarksOfLongTexts();
    void entryCount_data();
    void entryCount();
    void firstAndLastColours();
    void tiesMovedByTheExtendedFormat();
    void otherBlendTypesAreInterleaved_data();
    void otherBlendTypesAreInterleaved();
    void topByteIgnored();
    void equalColours();
    void everyStepAsItsOwnBlend();
};

void TestColorSequence::workedExamples_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<uint>("color1");
    QTest::addColumn<uint>("color2");
    QTest::addColumn<uint>("color3");
    QTest::addColumn<uint>("color4");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    const uint green = MakeColor(0, 255, 0), silver = MakeColor(192, 192, 192), blue = MakeColor(0, 0, 255);
    const uint red = MakeColor(255, 0, 0), yellow = MakeColor(255, 255, 0);
    // Five characters make four steps. At step 1 green is 191.25, rounded to 191 (BF), and blue is
    // 63.75, rounded to 64 (40); the middle has 127.5 in both, which goes to 128 (80).
    QTest::newRow("default colours, two colour, five chars")
        << 5 << green << silver << blue << silver << btTwoColor
        << QStringLiteral("00FF00 00BF40 008080 0040BF 0000FF");
    // Six characters make five steps, an odd number with no single middle, so silver stands at
    // positions 3 and 4 with a run of two steps on either side. Half way from 255 to 192 is 223.5,
    // which goes to 224 (E0).
    QTest::newRow("default colours, three colour, six chars")
        << 6 << green << silver << blue << silver << btThreeColor
        << QStringLiteral("00FF00 60E060 C0C0C0 C0C0C0 6060E0 0000FF");
    // With five characters there is a middle position, so silver appears once.
    QTest::newRow("default colours, three colour, five chars")
        << 5 << green << silver << blue << silver << btThreeColor
        << QStringLiteral("00FF00 60E060 C0C0C0 6060E0 0000FF");
    // Positions 1, 3 and 5 follow red to blue, positions 2 and 4 red to yellow. Both runs count
    // the same four steps, so position 4 is step 3 of 4 towards yellow, with green at 191 (BF).
    QTest::newRow("red, blue and yellow, fan out, five chars")
        << 5 << red << silver << blue << yellow << btFanOut
        << QStringLiteral("FF0000 FF4000 800080 FFBF00 0000FF");
    // Each step takes off 41.5, which puts halves at positions 2, 4 and 6: 209.5 becomes 209 (D1),
    // 126.5 becomes 126 (7E) and 43.5 becomes 44 (2C).
    QTest::newRow("seven chars from red 251 to red 2")
        << 7 << MakeColor(251, 0, 0) << silver << MakeColor(2, 0, 0) << silver << btTwoColor
        << QStringLiteral("FB0000 D10000 A80000 7E0000 550000 2C0000 020000");
}

void TestColorSequence::workedExamples()
{
    QFETCH(int, length);
    QFETCH(uint, color1);
    QFETCH(uint, color2);
    QFETCH(uint, color3);
    QFETCH(uint, color4);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(colours(BuildColorSequence(length, color1, color2, color3, color4, type)), expected);
}

void TestColorSequence::shortTexts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    // One row serves all five types: the three alternating types share a column, because S and F
    // take their meaning from the type when the terms are worked out.
    struct Row {
        int Length;
        const char *TwoColor;
        const char *Alternating;
        const char *ThreeColor;
    };
    // Lengths 0 to 2 give the shortest sequence, two entries or four with three colours. With four
    // characters the last step is 3, an odd one, so the alternating types end in F; with three or
    // five it is even and they end in C3.
    const Row rows[] = {
        { 0, "C1; C3", "C1; F", "C1; C2; C2; C3" },
        { 1, "C1; C3", "C1; F", "C1; C2; C2; C3" },
        { 2, "C1; C3", "C1; F", "C1; C2; C2; C3" },
        { 3, "C1; C1>C3 1/2; C3", "C1; S>F 1/2; C3", "C1; C2; C3" },
        { 4, "C1; C1>C3 1/3; C1>C3 2/3; C3", "C1; S>F 1/3; C1>C3 2/3; F", "C1; C2; C2; C3" },
        { 5, "C1; C1>C3 1/4; C1>C3 2/4; C1>C3 3/4; C3", "C1; S>F 1/4; C1>C3 2/4; S>F 3/4; C3",
            "C1; C1>C2 1/2; C2; C2>C3 1/2; C3" },
    };
    for (const Row &row : rows) {
        for (TBlendType type : kAllTypes) {
            const char *terms = type == btTwoColor ? row.TwoColor
                : type == btThreeColor             ? row.ThreeColor
                                                   : row.Alternating;
            // The terms are turned into hex while the rows are built, so a failing row shows plain
            // colours on both sides.
            QTest::addRow("%d chars, %s", row.Length, qPrintable(typeName(type)))
                << row.Length << type << expectedColours(QLatin1String(terms), type);
        }
    }
}

void TestColorSequence::shortTexts()
{
    QFETCH(int, length);
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(colours(BuildColorSequence(length, C1, C2, C3, C4, type)), expected);
}

// Position p is step p - 1, and a text of n characters has n - 1 steps. These rows look at single
// entries of long texts, where a run that is one step too long or too short would show.
void TestColorSequence::landmarksOfLongTexts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two colour, middle of 1,000,001 chars")
        << 1000001 << btTwoColor << 500001 << QStringLiteral("C1>C3 500000/1000000");
    QTest::newRow("two colour, second of 1,000,001 chars")
        << 1000001 << btTwoColor << 2 << QStringLiteral("C1>C3 1/1000000");
    QTest::newRow("three colour, Color 2 once in the middle of 1,000,001 chars")
        << 1000001 << btThreeColor << 500001 << QStringLiteral("C2");
    // One million steps split into two runs of 500,000. Position 500,001 ends the first run and
    // starts the second, so position 500,002 is already step 1.
    QTest::newRow("three colour, the step after the middle of 1,000,001 chars")
        << 1000001 << btThreeColor << 500002 << QStringLiteral("C2>C3 1/500000");
    QTest::newRow("three colour, the step before the middle of 1,000,001 chars")
        << 1000001 << btThreeColor << 500000 << QStringLiteral("C1>C2 499999/500000");
    // 999,999 steps leave 499,999 for each run, with one step between them on which Color 2 is
    // repeated: positions 500,000 and 500,001.
    QTest::newRow("three colour, Color 2 first of twice in 1,000,000 chars")
        << 1000000 << btThreeColor << 500000 << QStringLiteral("C2");
    QTest::newRow("three colour, Color 2 second of twice in 1,000,000 chars")
        << 1000000 << btThreeColor << 500001 << QStringLiteral("C2");
    QTest::newRow("three colour, the step after Color 2 in 1,000,000 chars")
        << 1000000 << btThreeColor << 500002 << QStringLiteral("C2>C3 1/499999");
    QTest::newRow("three colour, the last of 1,000,000 chars")
        << 1000000 << btThreeColor << 1000000 << QStringLiteral("C3");
    // Position 999,999 is step 999,998, an even one, and so still on the run from C1 to C3; the
    // next and last position is odd and ends the other run.
    QTest::newRow("interleaved, last but one of 1,000,000 chars")
        << 1000000 << btInterleaved << 999999 << QStringLiteral("C1>C3 999998/999999");
    QTest::newRow("interleaved, the last of 1,000,000 chars")
        << 1000000 << btInterleaved << 1000000 << QStringLiteral("F");
    QTest::newRow("fan in, second of 1,000,000 chars")
        << 1000000 << btFanIn << 2 << QStringLiteral("S>F 1/999999");
    QTest::newRow("fan out, an even position deep in 32,767 chars")
        << 32767 << btFanOut << 20000 << QStringLiteral("S>F 19999/32766");
}

void TestColorSequence::landmarksOfLongTexts()
{
    QFETCH(int, length);
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(QString, expected);
    const std::vector<TCharColor> sequence = BuildColorSequence(length, C1, C2, C3, C4, type);
    // Has to come before the lookup: QCOMPARE leaves the test on failure, so the index below stays
    // within the sequence.
    QCOMPARE(sequence.size(), static_cast<std::size_t>(length));
    const TCharColor &entry = sequence[static_cast<std::size_t>(position - 1)];
    QCOMPARE(entry.Position, position);
    QCOMPARE(hexOf(entry.Color), expectedColours(expected, type));
}

void TestColorSequence::entryCount_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("entries");

    for (TBlendType type : kAllTypes) {
        // Three colours need C1, C2, C2, C3 at the least. That minimum applies to lengths up to 2
        // only: a text of three characters gets three entries, since Color 2 then stands once in
        // the middle.
        const int shortest = type == btThreeColor ? 4 : 2;
        // Negative lengths are treated like an empty text. INT_MIN is included because subtracting
        // one from it overflows an int.
        const std::pair<int, int> cases[]
            = { { -1, shortest }, { INT_MIN, shortest }, { 0, shortest }, { 1, shortest }, { 2, shortest },
                  { 3, 3 }, { 6, 6 }, { 7, 7 }, { 32767, 32767 }, { 1000000, 1000000 } };
        for (const auto &[length, entries] : cases)
            QTest::addRow("%d chars, %s", length, qPrintable(typeName(type))) << length << type << entries;
    }
}

void TestColorSequence::entryCount()
{
    QFETCH(int, length);
    QFETCH(int, type);
    QFETCH(int, entries);
    const std::vector<TCharColor> sequence = BuildColorSequence(length, C1, C2, C3, C4, type);
    QCOMPARE(sequence.size(), static_cast<std::size_t>(entries));
    // The count alone would not show a repeated or skipped position, so the numbering is checked
    // too.
    for (std::size_t k = 0; k < sequence.size(); ++k) {
        if (sequence[k].Position != static_cast<std::int32_t>(k + 1))
            QFAIL(
                qPrintable(QStringLiteral("entry %1 has position %2").arg(k + 1).arg(sequence[k].Position)));
    }
}

void TestColorSequence::firstAndLastColours()
{
    // Position 1 is always Color 1. The last is Color 3, except with fan out and interleaved on a
    // text of even length, which ends in Color 4.
    for (TBlendType type : { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, TBlendType { 9 } }) {
        for (int length = 2; length <= 70; ++length) {
            const std::vector<TCharColor> sequence = BuildColorSequence(length, C1, C2, C3, C4, type);
            // Written as a list of exceptions so that the unnamed type 9 falls in with
            // interleaved. An even length has an odd last step, which belongs to the second run;
            // with fan in that run ends in Color 3 as well.
            const bool endsInColor4
                = type != btTwoColor && type != btFanIn && type != btThreeColor && length % 2 == 0;
            const QString where = QStringLiteral("%1 chars, %2").arg(length).arg(typeName(type));
            QVERIFY2(sequence.front().Color == C1, qPrintable(where));
            QVERIFY2(sequence.back().Color == (endsInColor4 ? C4 : C3), qPrintable(where));
        }
    }
}

void TestColorSequence::tiesMovedByTheExtendedFormat()
{
    // Only red varies. The second and fourth colours are passed as 0 because the two colour blend
    // has no use for them.
    const auto reds = [](int length, int from, int to) {
        QList<int> r;
        for (const TCharColor &entry :
            BuildColorSequence(length, MakeColor(from, 0, 0), 0, MakeColor(to, 0, 0), 0, btTwoColor))
            r << RedOf(entry.Color);
        return r;
    };
    // Three halves in one run: 209.5 goes down to the odd 209, while 126.5 and 43.5 go to the even
    // 126 and 44. Plain rounding to even would give 210 for the first.
    QCOMPARE(reds(7, 251, 2), QList<int>({ 251, 209, 168, 126, 85, 44, 2 })); // 209.5 -> 209
    // One step of six from 1 to 34 adds 5.5; the resulting 6.5 goes up to 7 and not to the even 6.
    QCOMPARE(reds(7, 1, 34).at(1), 7); // 6.5 -> 7
    QCOMPARE(reds(3, 253, 0).at(1), 126); // 126.5 -> even 126
    QCOMPARE(reds(3, 255, 0).at(1), 128); // 127.5 -> even 128
}

void TestColorSequence::otherBlendTypesAreInterleaved_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("5") << 5;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
    QTest::newRow("INT_MIN") << INT_MIN;
    QTest::newRow("INT_MAX") << INT_MAX;
}

void TestColorSequence::otherBlendTypesAreInterleaved()
{
    QFETCH(int, type);
    // Covers the lengths below the minimum as well as odd and even ones, since the parity decides
    // which run the last entry belongs to.
    for (int length : { 0, 1, 2, 3, 4, 5, 8, 9, 257 }) {
        QCOMPARE(colours(BuildColorSequence(length, C1, C2, C3, C4, type)),
            colours(BuildColorSequence(length, C1, C2, C3, C4, btInterleaved)));
    }
}

void TestColorSequence::topByteIgnored()
{
    // The three patterns set all bits of the top byte, its lowest bit and its highest bit.
    for (TColor top : { 0xFF000000u, 0x01000000u, 0x80000000u }) {
        for (TBlendType type : kAllTypes) {
            for (int length : { 0, 3, 8, 101 }) {
                const std::vector<TCharColor> dirty
                    = BuildColorSequence(length, C1 | top, C2 | top, C3 | top, C4 | top, type);
                QCOMPARE(dirty, BuildColorSequence(length, C1, C2, C3, C4, type));
                // Tested apart from the comparison above, which would also pass if both sequences
                // carried the same stray top byte.
                for (const TCharColor &entry : dirty)
                    QCOMPARE(entry.Color >> 24, 0u);
            }
        }
    }
}

// Both ends of a run being equal, the two rounded weights must still add up to the full colour at
// each step, with no channel one too low or too high.
void TestColorSequence::equalColours()
{
    const TColor teal = MakeColor(0, 128, 128);
    for (TBlendType type : kAllTypes) {
        for (int length : { 0, 1, 2, 3, 6, 7, 50, 1001 }) {
            for (const TCharColor &entry : BuildColorSequence(length, teal, teal, teal, teal, type))
                QCOMPARE(hexOf(entry.Color), hexOf(teal));
        }
    }
    // Equal ends of one run, other colours elsewhere: every step of that run is its colour.
    for (const TCharColor &entry : BuildColorSequence(40, teal, C2, teal, C4, btTwoColor))
        QCOMPARE(hexOf(entry.Color), hexOf(teal));
    // Here both runs have equal ends, teal to teal and C2 to C2, so the colours must simply
    // alternate. Odd positions are even steps and belong to the first run.
    for (const TCharColor &entry : BuildColorSequence(41, teal, C2, teal, C2, btInterleaved))
        QCOMPARE(hexOf(entry.Color), hexOf(entry.Position % 2 == 1 ? teal : C2));
}

// A sequence takes its steps one after another (not each divided out on its own, as BlendChannel
// does); every entry must still be exactly its own step, ties of the extended format included.
void TestColorSequence::everyStepAsItsOwnBlend()
{
    // The second palette drives channels across the full range in both directions; the third has
    // differences of only a few units, so that a channel keeps its value over many steps of a long
    // run.
    const TColor palettes[][4] = {
        { C1, C2, C3, C4 },
        { MakeColor(0, 255, 1), MakeColor(255, 0, 254), MakeColor(255, 0, 0), MakeColor(1, 2, 3) },
        { MakeColor(0, 0, 0), MakeColor(3, 1, 0), MakeColor(1, 3, 5), MakeColor(255, 255, 255) },
    };
    std::vector<int> lengths;
    for (int n = 0; n <= 40; ++n)
        lengths.push_back(n);
    // Lengths around powers of two: 257, 4097 and 65537 characters make 256, 4096 and 65536 steps.
    for (int n : { 255, 256, 257, 511, 512, 1021, 4097, 65537, 131075 })
        lengths.push_back(n);
    for (const auto &p : palettes) {
        for (TBlendType type : kAllTypes) {
            const TColor s = type == btFanOut ? p[0] : p[1];
            const TColor f = type == btFanIn ? p[2] : p[3];
            for (int length : lengths) {
                // Lengths up to 2 count as one step, which is what gives the shortest sequence.
                const std::int32_t steps = std::max(length - 1, 1);
                const bool even = steps % 2 == 0;
                // Steps in each of the two runs of the three colour blend. With an odd total one
                // step goes to the repeated Color 2: eight characters have 7 steps, so each run
                // gets 3. The minimum of 1 serves the shortest texts.
                const std::int32_t half = even ? steps / 2 : std::max<std::int32_t>((steps - 1) / 2, 1);
                const std::vector<TCharColor> sequence
                    = BuildColorSequence(length, p[0], p[1], p[2], p[3], type);
                for (const TCharColor &entry : sequence) {
                    const std::int32_t i = entry.Position - 1;
                    TColor expected = 0;
                    if (type == btThreeColor) {
                        // With 7 steps, i = 3 ends the first run and i = 4 is step 0 of the
                        // second, both Color 2. For entries of the first run this can be negative,
                        // but it is then not used.
                        const std::int32_t second = i - (even ? half : half + 1);
                        expected = i <= half ? stepOf(p[0], p[1], i, half) : stepOf(p[1], p[2], second, half);
                    } else if (type == btTwoColor || i % 2 == 0) {
                        // Even steps lie on the run from Color 1 to Color 3, odd ones on the run
                        // from s to f. Each keeps its own step number out of the full count
                        // instead of being numbered within its run.
                        expected = stepOf(p[0], p[2], i, steps);
                    } else {
                        expected = stepOf(s, f, i, steps);
                    }
                    if (entry.Color != expected)
                        QFAIL(qPrintable(QStringLiteral("%1, length %2, position %3: %4, expected %5")
                                             .arg(typeName(type))
                                             .arg(length)
                                             .arg(entry.Position)
                                             .arg(hexOf(entry.Color), hexOf(expected))));
                }
            }
        }
    }
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestColorSequence)
#include "tst_color_sequence.moc"
