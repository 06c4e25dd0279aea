// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading our output back: every format gives back its text for random texts and options, its
// colours where it carries them, and the record where it writes one; anything else is plain text.
#include "format_cases.h"

#include "export/clipboard_document.h"
#include "export/decode.h"
#include "text/characters.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using FormatCases::Carried;

namespace {

// Pieces that random texts are made of: plain letters, every character some syntax escapes or
// treats specially, controls, combining accents, emoji with modifiers, a flag, CJK.
const QStringList kPieces = { u"a"_s, u"Z"_s, u"7"_s, u" "_s, u"  "_s, u"<"_s, u">"_s, u"&"_s, u"\""_s,
    u"'"_s, u"["_s, u"]"_s, u"\\"_s, u"/"_s, u"#"_s, u"&#"_s, u"\u00A7"_s, u"\u00A7x"_s, u"\t"_s, u"\u0001"_s,
    u"\u007F"_s, u"\u0085"_s, u"e\u0301"_s, u"\U0001F44D\U0001F3FD"_s, u"\U0001F1E9\U0001F1EA"_s,
    u"\u6F22\u5B57"_s, u"\u00E9"_s, u"{"_s, u"}"_s, u":"_s, u"l"_s, u"o"_s };

// Draws 0 to 13 pieces, the upper bound being excluded, so an empty text can occur. Pieces also
// meet: "&#" before "7" looks like the start of a character code, and a section sign before "l"
// looks like a formatting code, which the decoder must still give back as text.
QString RandomText(QRandomGenerator &random)
{
    QString text;
    const int pieces = static_cast<int>(random.bounded(0, 14));
    for (int k = 0; k < pieces; ++k)
        text += kPieces[static_cast<qsizetype>(random.bounded(0, static_cast<int>(kPieces.size())))];
    return text;
}

} // namespace

class TestDecode : public QObject {
    Q_OBJECT
private slots:
    void roundTripOfEveryFormat();
    void recordRestoresColoursAndBlendType();
    void notOurs_data();
    void notOurs();
    void clipboardDocumentAndHtmlAreReadThroughTheirFragment();
};

void TestDecode::roundTripOfEveryFormat()
{
    // The fixed seed gives the same texts and options on each run, so a failure can be repeated.
    // Adding, removing or reordering a draw changes all the cases after it.
    QRandomGenerator random(2026);
    for (int round = 0; round < 400; ++round) {
        const QString text = RandomText(random);
        TOutputOptions options;
        for (TColor &c : options.Colors)
            c = random.generate() & 0xFFFFFFu;
        // The upper bound is excluded, so this draws 0 to 4.
        options.Blend = static_cast<TBlendType>(random.bounded(0, 5));
        options.Space = random.bounded(0, 2) ? TBlendSpace::OkLab : TBlendSpace::Srgb;
        options.IncludeFont = random.bounded(0, 2);
        options.Bold = random.bounded(0, 2);
        options.Italic = random.bounded(0, 2);
        options.UseTag = random.bounded(0, 2);
        options.Merge = random.bounded(0, 3) == 0;
        // The second name holds quotes, brackets, angle brackets and a section sign, so a name
        // that is not escaped properly would break the syntax around it and spoil the reading of
        // the text.
        options.FontName = random.bounded(0, 2) ? u"Arial"_s : u"Odd \"[<'>]\" \u00A7 Face"_s;
        const TOutputDescription description = DescribeOutput(text, options);
        const auto &c = options.Colors;
        // The expected colours come straight from the blend, one for each character, and not from
        // the description that is being written and read back.
        const std::vector<TCharColor> sequence
            = BuildColorSequence(static_cast<std::int32_t>(CharacterCount(text)), c[0], c[1], c[2], c[3],
                options.Blend, options.Space);
        for (const TFormatRow &row : OutputFormats()) {
            const QByteArray encoded = BuildOutput(description, row.Format);
            const TDecodedOutput decoded = DecodeOutput(encoded);
            // Percent-encoding keeps control characters, line breaks and combining marks visible
            // in a failure message, where they would otherwise vanish or garble the line.
            const QByteArray context = "format "
                + QByteArray(row.Name.data(), static_cast<qsizetype>(row.Name.size())) + ", text "
                + text.toUtf8().toPercentEncoding() + ", output " + encoded.toPercentEncoding();
            // The expected text is what Carried gives for this format, not always the text itself,
            // because some formats can't hold all characters unchanged. This is checked for empty
            // texts too.
            QVERIFY2(decoded.Text == Carried(text, row.Format), context.constData());
            if (text.isEmpty())
                continue; // an empty output is anybody's
            QVERIFY2(decoded.Format == row.Format, context.constData());
            // The decoder must return one colour per user-perceived character, not per code unit:
            // an emoji with a skin tone counts once.
            QCOMPARE(static_cast<qsizetype>(decoded.Characters.size()), description.Length());
            if (options.Merge || row.Format == TOutputFormat::Css)
                continue; // merging gives a space its neighbour's colour; css has its stops only
            for (qsizetype k = 0; k < description.Length(); ++k) {
                TColor expected = sequence[static_cast<std::size_t>(k)].Color;
                // This format holds palette entries, not full colours. The expected colour takes
                // the same way to the nearest entry and back, after which an exact comparison is
                // right.
                if (row.Format == TOutputFormat::Ansi256)
                    expected = Xterm256Color(NearestXterm256(expected));
                QVERIFY2(
                    decoded.Characters[static_cast<std::size_t>(k)].Color == expected, context.constData());
            }
        }
    }
}

void TestDecode::recordRestoresColoursAndBlendType()
{
    QRandomGenerator random(14);
    for (int round = 0; round < 300; ++round) {
        TOutputOptions options;
        for (TColor &c : options.Colors)
            c = random.generate() & 0xFFFFFFu;
        // Two equal colours make different blend types give the same result, so a type worked out
        // from the colours may differ from the one set and still be right. The comparison at the
        // end allows for that.
        if (round % 5 == 0)
            options.Colors[1] = options.Colors[0]; // fan-out and interleaved then agree
        options.Blend = static_cast<TBlendType>(random.bounded(0, 5));
        options.Space = round % 2 ? TBlendSpace::OkLab : TBlendSpace::Srgb;
        options.UseTag = true;
        options.IncludeFont = round % 3 == 0;
        // On every seventh round the text is empty and there are no characters to colour, yet the
        // record must still come back with its colours and type.
        const QString text = round % 7 == 0 ? QString() : RandomText(random);
        const TOutputDescription description = DescribeOutput(text, options);
        // These are the formats expected to bring a record back when UseTag is set.
        for (const TOutputFormat format :
            { TOutputFormat::Font, TOutputFormat::Span, TOutputFormat::Accessible, TOutputFormat::Css }) {
            const TDecodedOutput decoded = DecodeOutput(BuildOutput(description, format));
            // Checked before the record is used: a failure leaves the test here, so the lines
            // below never read an empty optional.
            QVERIFY(decoded.Record);
            // The record must give back the exact text, so it is compared without going through
            // Carried.
            QCOMPARE(decoded.Record->Text, text);
            for (int k = 0; k < 4; ++k)
                QCOMPARE(decoded.Record->Colors[k], options.Colors[k]);
            if (format != TOutputFormat::Font) {
                QCOMPARE(decoded.Record->Blend, options.Blend);
                continue;
            }
            // The FONT record writes TYPE="0": the type found gives the same colours.
            const auto &c = options.Colors;
            const auto length = static_cast<std::int32_t>(description.Length());
            // Whole colour sequences are compared instead of type numbers, over the text's own
            // length. A short text can't tell some types apart, and any type that colours it the
            // same way is accepted. Both sides use the space that was set, as the space is not
            // taken from the record.
            QCOMPARE(BuildColorSequence(length, c[0], c[1], c[2], c[3], decoded.Record->Blend, options.Space),
                BuildColorSequence(length, c[0], c[1], c[2], c[3], options.Blend, options.Space));
        }
    }
}

void TestDecode::notOurs_data()
{
    // Most of these inputs come close to one of the formats and miss it by one detail, such as a
    // named colour, an extra style, a missing semicolon or a missing end tag. Reading must not
    // settle for the part that fits.
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("plain text") << QByteArray("Hello, world");
    QTest::newRow("HTML of someone else") << QByteArray("<b>bold</b> and <FONT COLOR=red>red</FONT>");
    QTest::newRow("a FONT element left open") << QByteArray("<FONT COLOR=\"#00FF00\">H");
    QTest::newRow("a span with more style")
        << QByteArray("<span style=\"color:#00FF00;font-weight:bold\">x</span>");
    QTest::newRow("an ampersand code cut short") << QByteArray("&#12345 x");
    QTest::newRow("bbcode of another colour") << QByteArray("[color=red]x[/color]");
    QTest::newRow("a terminal text with other codes") << QByteArray("\x1b[31mred\x1b[0m");
    QTest::newRow("JSON of another kind") << QByteArray("{\"text\":\"hi\",\"color\":\"red\"}");
    // The byte E9 alone is the start of a longer UTF-8 sequence that never comes, so fromUtf8
    // gives "caf" and U+FFFD, and the same is expected as the decoded text.
    QTest::newRow("not UTF-8") << QByteArray("caf\xE9");
}

void TestDecode::notOurs()
{
    QFETCH(QByteArray, input);
    const TDecodedOutput decoded = DecodeOutput(input);
    // A refusal has to be complete: no format, no colours and no record, with the input as text,
    // markup included. A half-filled result would look like an output of ours.
    QVERIFY(!decoded.Format);
    QCOMPARE(decoded.Text, QString::fromUtf8(input));
    QVERIFY(decoded.Characters.empty());
    QVERIFY(!decoded.Record);
}

void TestDecode::clipboardDocumentAndHtmlAreReadThroughTheirFragment()
{
    TOutputOptions options;
    const QByteArray fragment = BuildOutput(DescribeOutput(u"Hi <you>"_s, options), TOutputFormat::Span);
    // The same fragment comes once inside a clipboard document with its header and markers, and
    // once behind a bare meta element. Both must give the same result as the fragment alone.
    for (const QByteArray &wrapped :
        { BuildClipboardDocument(fragment), "<meta charset=\"utf-8\">" + fragment }) {
        const TDecodedOutput decoded = DecodeOutput(wrapped);
        QCOMPARE(decoded.Format, std::optional(TOutputFormat::Span));
        // The angle brackets belong to the text. They must come back as characters and not be
        // taken for a tag while the wrapping is removed.
        QCOMPARE(decoded.Text, u"Hi <you>"_s);
        // 65280 is 0x00FF00 and 16711680 is 0xFF0000: with the options left at their defaults, the
        // first and last characters carry these two colours.
        QCOMPARE(decoded.Characters.front().Color, TColor(65280));
        QCOMPARE(decoded.Characters.back().Color, TColor(16711680));
    }
}

QTEST_GUILESS_MAIN(TestDecode)
#include "tst_decode.moc"
