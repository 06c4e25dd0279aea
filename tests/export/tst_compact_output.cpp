// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The compact description (no stored colour sequence, 32-bit or no character offsets) writes
// every format exactly as the stored one does.
#include "format_cases.h"

using namespace FormatCases;

class TstCompactOutput : public QObject {
    Q_OBJECT

private slots:
    // The split: no offsets exactly when every unit is a character, else CharacterBounds's.
    void compactBounds_data()
    {
        QTest::addColumn<QString>("text");
        // True means that CompactCharacterBounds returns no offsets at all, which is how it says
        // that character k starts at unit k.
        QTest::addColumn<bool>("everyUnit");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ASCII") << u"plain text"_s << true;
        QTest::newRow("Latin-1 and LF") << u"Gr\u00FC\u00DFe\n\u00FF"_s << true;
        QTest::newRow("CR LF") << u"a\r\nb\r\r\n"_s << false;
        QTest::newRow("only CR LF") << u"\r\n"_s << false;
        QTest::newRow("combining mark") << u"e\u0301x"_s << false;
        // The boundaries here are simply 0, 1 and 2, yet offsets are expected: only texts wholly
        // within Latin-1 and without CR LF go without them.
        QTest::newRow("above Latin-1, every unit a character") << u"\u0100\u6F22"_s << false;
        QTest::newRow("emoji and a lone surrogate")
            << (u"\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA"_s + QChar(0xD800) + u"z"_s) << false;
    }
    void compactBounds()
    {
        QFETCH(QString, text);
        QFETCH(bool, everyUnit);
        const std::vector<std::int32_t> compact = CompactCharacterBounds(text);
        const std::vector<qsizetype> bounds = CharacterBounds(text);
        QCOMPARE(compact.empty(), everyUnit);
        // With no offsets given, the full list must be 0, 1, 2 and so on up to the text's length.
        // The empty text passes with the single boundary 0.
        if (everyUnit) {
            QCOMPARE(static_cast<qsizetype>(bounds.size()), text.size() + 1);
            for (std::size_t k = 0; k < bounds.size(); ++k)
                QCOMPARE(bounds[k], static_cast<qsizetype>(k));
        } else {
            QCOMPARE(std::vector<qsizetype>(compact.begin(), compact.end()), bounds);
        }
    }

    // Every format, whole and in pieces and measured, for texts of every kind of split, every
    // blend type (and one outside the five), both spaces, merged or not, with and without the
    // font wrapper and the record.
    void sameOutput()
    {
        QList<QString> texts;
        for (const TCase &c : Cases())
            texts << c.Text;
        // The spaced text has runs of two, three and four spaces, which gives merging something to
        // work on. The last one comes to 1,800 characters in 3,000 units, so character and unit
        // positions move far apart.
        texts << u"line one\r\nline two\r\n"_s << u"Gr\u00FC\u00DFe aus K\u00F6ln"_s
              << u"a  b   c    d"_s.repeated(40) << u"e\u0301\u6F22 \U0001F44D\U0001F3FD x"_s.repeated(300);
        // Six blend types, two spaces and four sets of flags make 48 descriptions for each text,
        // and each of them is written in all the formats.
        const TBlendType types[] = { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 9 };
        int compared = 0;
        for (const QString &text : texts)
            for (const TBlendType type : types)
                for (const TBlendSpace space : { TBlendSpace::Srgb, TBlendSpace::OkLab })
                    for (int flags = 0; flags < 4; ++flags) {
                        TOutputOptions options;
                        // Four different colours, so that two of them swapped or one left out
                        // changes the output.
                        options.Colors[0] = MakeColor(255, 40, 0);
                        options.Colors[1] = MakeColor(10, 200, 30);
                        options.Colors[2] = MakeColor(0, 60, 250);
                        options.Colors[3] = MakeColor(250, 250, 5);
                        options.Blend = type;
                        options.Space = space;
                        // Bit 0 of flags turns merging on; bit 1 turns on the font wrapper, the
                        // record and bold together. The value 3 therefore has all of them and 0
                        // has none.
                        options.Merge = (flags & 1) != 0;
                        options.IncludeFont = options.UseTag = options.Bold = (flags & 2) != 0;
                        const TOutputDescription stored = DescribeOutput(text, options);
                        const TOutputDescription compact = DescribeCompactOutput(text, options);
                        // Lengths and entries are compared before any output, so a wrong split or
                        // merge is reported as such and not as a difference in some format.
                        QCOMPARE(compact.Length(), stored.Length());
                        QCOMPARE(compact.Entries(), stored.Entries());
                        for (const TFormatRow &row : OutputFormats()) {
                            const QByteArray expected = BuildOutput(stored, row.Format);
                            QByteArray pieces;
                            // The pieces are joined in the order they arrive and must add up to
                            // the same bytes as the output built at once.
                            WriteOutput(
                                compact, row.Format, [&pieces](QByteArrayView piece) { pieces += piece; });
                            if (BuildOutput(compact, row.Format) != expected || pieces != expected)
                                QFAIL(qPrintable(
                                    u"%1, blend %2, space %3, flags %4: %5 differs"_s.arg(text.left(20))
                                        .arg(type)
                                        .arg(static_cast<int>(space))
                                        .arg(flags)
                                        .arg(QLatin1StringView(
                                            row.Name.data(), static_cast<qsizetype>(row.Name.size())))));
                            // The measure taken from the description must match the one taken from
                            // the finished bytes, or a size shown ahead of writing would be wrong.
                            QCOMPARE(MeasureOutput(compact, row.Format), MeasureText(expected));
                            ++compared;
                        }
                    }
        // Guards against a test that passes by comparing nothing, for example if the list of
        // formats were empty.
        QVERIFY(compared > 0);
    }

    // A long text in pieces: the colours are handed out in blocks, whose edges must not show.
    void longText()
    {
        // The first text goes without offsets and the second needs them: its four units make three
        // characters, 60,003 in all. Both character counts are odd, so blocks of an even size end
        // with a partly filled one.
        for (const QString &text : { u"x"_s.repeated(100'003), u"\u6F22y\r\n"_s.repeated(20'001) }) {
            TOutputOptions options;
            options.Blend = btInterleaved;
            for (const TFormatRow &row : OutputFormats()) {
                QByteArray pieces;
                // The description is a temporary that lives until this whole statement ends, so it
                // outlasts the writing. Keeping a reference to it beyond the call would not work.
                WriteOutput(DescribeCompactOutput(text, options), row.Format,
                    [&pieces](QByteArrayView piece) { pieces += piece; });
                QVERIFY(pieces == BuildOutput(DescribeOutput(text, options), row.Format));
            }
        }
    }
};

// This main creates no application object. A test added here that needs an event loop or timers
// would need QTEST_GUILESS_MAIN.
QTEST_APPLESS_MAIN(TstCompactOutput)
#include "tst_compact_output.moc"
