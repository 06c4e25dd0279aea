// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML fragment: colour hex form, the elements, the font wrapper and the custom tag.
#include "export/html_fragment.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// TColor keeps red in its lowest byte and blue in its third, so 16711680, which is 0xFF0000, is
// blue and is written 0000FF. Lime and silver read the same in either order.
constexpr TColor kLime = 65280, kSilver = 12632256, kBlue = 16711680;

// The arguments of one call, with defaults that give bare elements without any wrapper. Rows
// change only the fields they are about, and their literal expectations depend on these defaults,
// so a changed default breaks many rows at once.
struct Inputs {
    QString Text;
    // The two-colour blend runs from the first to the third, lime to blue. The silver ones then
    // show up only in the COLOR2 and COLOR4 attributes of the tag.
    TColor Colors[4] = { kLime, kSilver, kBlue, kSilver };
    TBlendType Blend = btTwoColor;
    QString FontName = u"Arial"_s;
    int FontSize = 10;
    bool Bold = false, Italic = false, IncludeFont = false, UseTag = false;

    // Maps the fields to the positional parameters. The four flags at the end are all bool, so two
    // exchanged there would still compile.
    QByteArray Build() const
    {
        return BuildHtmlFragment(Text, Colors[0], Colors[1], Colors[2], Colors[3], Blend, FontName, FontSize,
            Bold, Italic, IncludeFont, UseTag);
    }
};

Inputs WithText(const QString &text)
{
    Inputs in;
    in.Text = text;
    return in;
}

// One element per entry, built from Qt's own grapheme boundaries.
QByteArray ExpectedElements(const QString &text, TColor c1, TColor c2, TColor c3, TColor c4, TBlendType blend)
{
    // Splitting with Qt's finder keeps the character boundaries independent of the exporter. The
    // colours do come from BuildColorSequence, so a comparison with this result checks how the
    // sequence is laid out, not the colour values themselves.
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary gives -1 after the last boundary, which ends the loop, and an empty text
    // yields no characters. For "a\r\nb" the boundaries are 1, 3 and 4, so CR LF stays together as
    // the second of three characters.
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary())
        characters << text.mid(from, to - from);
    QByteArray out;
    for (const TCharColor &entry :
        BuildColorSequence(static_cast<std::int32_t>(characters.size()), c1, c2, c3, c4, blend)) {
        out += "<FONT COLOR=\"#" + ColorToHex(entry.Color) + "\">";
        // Position counts from 1 and may exceed the text. For "x" in two colours the entries are 1
        // and 2: the first takes characters[0], the second keeps its element but gets no text.
        if (entry.Position <= characters.size())
            out += characters[entry.Position - 1].toUtf8();
        out += "</FONT>";
    }
    return out;
}

} // namespace

// Needed for Inputs to be a column type in addColumn and QFETCH. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Inputs)

class TstHtmlFragment : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs functions by name: the one ending in _data fills the table, then its partner
    // runs once per row. Renaming one without the other breaks the pair.
    void colorToHex_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("red") << TColor(0x0000FF) << QByteArray("FF0000");
        QTest::newRow("blue") << TColor(0xFF0000) << QByteArray("0000FF");
        QTest::newRow("lime 65280") << TColor(65280) << QByteArray("00FF00");
        QTest::newRow("silver 12632256") << TColor(12632256) << QByteArray("C0C0C0");
        // The low byte 0x56 is red and comes first, then green 0x34, then blue 0x12.
        QTest::newRow("channels swap places") << TColor(0x123456) << QByteArray("563412");
        QTest::newRow("black") << TColor(0) << QByteArray("000000");
        QTest::newRow("top byte ignored") << TColor(0xFF0000FFu) << QByteArray("FF0000");
        QTest::newRow("top byte only") << TColor(0xFF000000u) << QByteArray("000000");
    }
    void colorToHex()
    {
        QFETCH(TColor, color);
        QFETCH(QByteArray, hex);
        QCOMPARE(ColorToHex(color), hex);
    }

    void fragment_data()
    {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("Hi, options off") << WithText(
            u"Hi"_s) << QByteArray("<FONT COLOR=\"#00FF00\">H</FONT><FONT COLOR=\"#0000FF\">i</FONT>");
        {
            Inputs in = WithText(u"Hi"_s);
            // Fixes the nesting from the outside in: tag, font, bold, elements. The SIZE of 2 is
            // the default 10 points divided by 4 without the remainder.
            in.Bold = in.IncludeFont = in.UseTag = true;
            QTest::newRow("Hi, both options, bold Arial 10")
                << in
                << QByteArray(
                       "<LUMIWEFT TEXT=\"Hi\" COLOR1=\"#00FF00\" COLOR2=\"#C0C0C0\" COLOR3=\"#0000FF\" "
                       "COLOR4=\"#C0C0C0\" TYPE=\"0\"><FONT SIZE=\"2\" FACE=\"Arial\"><B>"
                       "<FONT COLOR=\"#00FF00\">H</FONT><FONT "
                       "COLOR=\"#0000FF\">i</FONT></B></FONT></LUMIWEFT>");
        }
        // The sequence has two entries even for length 0, so both end colours appear around
        // nothing.
        QTest::newRow("empty text still gives the elements") << WithText(
            QString()) << QByteArray("<FONT COLOR=\"#00FF00\"></FONT><FONT COLOR=\"#0000FF\"></FONT>");
        {
            Inputs in = WithText(u"x"_s);
            in.Bold = in.Italic = in.IncludeFont = true;
            in.FontName = u"Liberation Serif"_s;
            in.FontSize = 24;
            QTest::newRow("bold italic nest inside the font wrapper")
                << in
                << QByteArray(
                       "<FONT SIZE=\"6\" FACE=\"Liberation Serif\"><B><I><FONT COLOR=\"#00FF00\">x</FONT>"
                       "<FONT COLOR=\"#0000FF\"></FONT></I></B></FONT>");
        }
        {
            Inputs in = WithText(u"x"_s);
            // Bold and italic belong to the font wrapper, so with IncludeFont off they leave no
            // trace in the output.
            in.Bold = in.Italic = true;
            QTest::newRow("style without the font wrapper writes nothing")
                << in << QByteArray("<FONT COLOR=\"#00FF00\">x</FONT><FONT COLOR=\"#0000FF\"></FONT>");
        }
        {
            Inputs in = WithText(u"<&\""_s);
            in.UseTag = true;
            in.Blend = btFanIn;
            // 0xFF00FF00 must come out as 00FF00 and 0xAB000000 as 000000. The elements of this
            // row are computed, since the fan-in colours are not spelled out here.
            in.Colors[0] = 0xFF00FF00u;
            in.Colors[1] = 0xAB000000u;
            QTest::newRow("nothing escaped, top bytes dropped, TYPE always 0")
                << in
                << QByteArray(
                       "<LUMIWEFT TEXT=\"<&\"\" COLOR1=\"#00FF00\" COLOR2=\"#000000\" COLOR3=\"#0000FF\" "
                       "COLOR4=\"#C0C0C0\" TYPE=\"0\">")
                    + ExpectedElements(
                        in.Text, in.Colors[0], in.Colors[1], in.Colors[2], in.Colors[3], in.Blend)
                    + "</LUMIWEFT>";
        }
        {
            // The letter and its combining accent are two UTF-16 units but one character, so they
            // share the first element and the second stays empty. The accent is CC 81 in UTF-8.
            Inputs in = WithText(u"e\u0301"_s);
            in.UseTag = in.IncludeFont = true;
            in.FontName = u"Noto Sans 日本"_s;
            QTest::newRow("Unicode in text, tag and face")
                << in
                << QByteArray("<LUMIWEFT TEXT=\"e") + QByteArray("\xCC\x81")
                    + "\" COLOR1=\"#00FF00\" COLOR2=\"#C0C0C0\" COLOR3=\"#0000FF\" COLOR4=\"#C0C0C0\" "
                      "TYPE=\"0\">"
                    + "<FONT SIZE=\"2\" FACE=\"Noto Sans " + QByteArray("\xE6\x97\xA5\xE6\x9C\xAC") + "\">"
                    + "<FONT COLOR=\"#00FF00\">e" + QByteArray("\xCC\x81")
                    + "</FONT><FONT COLOR=\"#0000FF\"></FONT></FONT></LUMIWEFT>";
        }
        {
            QString lone;
            // The high surrogate is followed by a plain letter, so it has no partner. It counts as
            // a character of its own, giving three elements, the middle one with the replacement
            // character.
            lone.append(u'a').append(QChar(0xD83D)).append(u'b');
            QTest::newRow("lone surrogate becomes U+FFFD") << WithText(
                lone) << ExpectedElements(u"a\uFFFDb"_s, kLime, kSilver, kBlue, kSilver, btTwoColor);
        }
    }
    void fragment()
    {
        QFETCH(Inputs, inputs);
        QFETCH(QByteArray, expected);
        QCOMPARE(inputs.Build(), expected);
    }

    void fontSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QByteArray>("size");
        // The size is points / 4, truncated towards zero: -3 gives 0 and -5 gives -1. An
        // arithmetic right shift would round down instead, to -1 and -2.
        QTest::newRow("12 gives 3") << 12 << QByteArray("3");
        QTest::newRow("24 gives 6") << 24 << QByteArray("6");
        QTest::newRow("36 gives 9, no upper bound") << 36 << QByteArray("9");
        QTest::newRow("3 gives 0") << 3 << QByteArray("0");
        QTest::newRow("1 gives 0") << 1 << QByteArray("0");
        QTest::newRow("0 gives 0") << 0 << QByteArray("0");
        QTest::newRow("-3 gives 0, no minus") << -3 << QByteArray("0");
        QTest::newRow("-5 gives -1") << -5 << QByteArray("-1");
        QTest::newRow("largest") << std::numeric_limits<int>::max() << QByteArray("536870911");
        QTest::newRow("smallest") << std::numeric_limits<int>::min() << QByteArray("-536870912");
    }
    void fontSize()
    {
        QFETCH(int, points);
        QFETCH(QByteArray, size);
        Inputs in = WithText(u"a"_s);
        in.IncludeFont = true;
        in.FontSize = points;
        QVERIFY(in.Build().startsWith("<FONT SIZE=\"" + size + "\" FACE=\"Arial\">"));
    }

    void typeIsAlwaysZero()
    {
        // The last value lies outside the named types and must still produce a fragment. Including
        // COLOR4 in the searched text ties the match to the tag's own TYPE.
        for (TBlendType blend :
            { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, TBlendType(-7) }) {
            Inputs in = WithText(u"ab"_s);
            in.UseTag = true;
            in.Blend = blend;
            QVERIFY(in.Build().contains("COLOR4=\"#C0C0C0\" TYPE=\"0\">"));
        }
    }

    // Every blend type over texts of every kind: one element per entry, each character whole in its
    // element, in order, the entries past the end empty.
    void elementsFollowTheSequence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one character") << u"x"_s;
        QTest::newRow("two characters") << u"xy"_s;
        QTest::newRow("ASCII sentence") << u"Welcome to the Lumiweft."_s;
        // From here on, characters and UTF-16 units differ in number in most rows. The accents row
        // has five units in two characters, and the flags row has six regional indicators that
        // pair up into three.
        QTest::newRow("CR LF inside") << u"a\r\nb"_s;
        QTest::newRow("combining accents") << u"e\u0301a\u0300\u0323"_s;
        QTest::newRow("CJK") << u"色彩豊かな文字"_s;
        QTest::newRow("emoji with skin tones") << u"👍🏽👋🏿"_s;
        QTest::newRow("ZWJ family") << u"👨‍👩‍👧‍👦 ok"_s;
        QTest::newRow("flags") << u"🇩🇪🇯🇵🇺🇸"_s;
    }
    void elementsFollowTheSequence()
    {
        QFETCH(QString, text);
        for (TBlendType blend :
            { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, TBlendType(99) }) {
            Inputs in = WithText(text);
            in.Blend = blend;
            // By default the second and fourth colours are the same silver, so exchanging them
            // would go unnoticed. This makes all four differ.
            in.Colors[1] = 0x3080C0;
            const QByteArray fragment = in.Build();
            QCOMPARE(fragment,
                ExpectedElements(text, in.Colors[0], in.Colors[1], in.Colors[2], in.Colors[3], blend));
            QVERIFY(QByteArrayView(fragment).isValidUtf8());
        }
    }

    // Literal counts guard the shortest sequences: two entries for four of the blend types, four
    // for the three-colour one. ExpectedElements could not do this, as it takes its number of
    // entries from BuildColorSequence.
    void elementCountForShortTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TBlendType>("blend");
        QTest::addColumn<int>("elements");
        QTest::addColumn<int>("empty");
        for (TBlendType blend : { btTwoColor, btFanOut, btInterleaved, btFanIn }) {
            QTest::addRow("one character, blend %d", blend) << u"x"_s << blend << 2 << 1;
            QTest::addRow("empty, blend %d", blend) << QString() << blend << 2 << 2;
        }
        QTest::newRow("three-color, empty") << QString() << btThreeColor << 4 << 4;
        QTest::newRow("three-color, one character") << u"x"_s << btThreeColor << 4 << 3;
        QTest::newRow("three-color, two characters") << u"xy"_s << btThreeColor << 4 << 2;
        QTest::newRow("three-color, one emoji") << u"👨‍👩‍👧"_s << btThreeColor << 4 << 3;
    }
    void elementCountForShortTexts()
    {
        QFETCH(QString, text);
        QFETCH(TBlendType, blend);
        QFETCH(int, elements);
        QFETCH(int, empty);
        Inputs in = WithText(text);
        in.Blend = blend;
        const QByteArray fragment = in.Build();
        QCOMPARE(fragment.count("<FONT COLOR=\"#"), elements);
        // An element is empty when its opening tag is directly followed by the closing one. With
        // one character in three colours that holds for three of the four elements.
        QCOMPARE(fragment.count("\"></FONT>"), empty);
    }

    // Streamed in pieces, the fragment is the same bytes, also when it is far longer than a piece.
    void streamedPiecesJoinToTheFragment_data()
    {
#ifdef LUMIWEFT_SANITIZED
        const qsizetype repeats = 20'000;
#else
        const qsizetype repeats = 100'000;
#endif
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("useTag");
        QTest::addColumn<bool>("severalPieces");
        QTest::newRow("short") << u"Hi"_s << true << false;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("long ASCII") << u"Lumiweft "_s.repeated(repeats) << false << true;
        QTest::newRow("long ASCII in the tag") << u"Lumiweft "_s.repeated(repeats) << true << true;
        QTest::newRow("long Unicode")
            << u"e\u0301漢👍🏽🇩🇪 "_s.repeated(repeats / 2) << true << true;
        // All the combining marks attach to the "a", so the first character alone takes 400,001
        // bytes of UTF-8: 1 + 200,000 * 2.
        QTest::newRow("one character longer than a piece")
            << u"a"_s + QString(200'000, QChar(0x0301)) + u"b"_s << false << true;
    }
    void streamedPiecesJoinToTheFragment()
    {
        QFETCH(QString, text);
        QFETCH(bool, useTag);
        QFETCH(bool, severalPieces);
        Inputs in = WithText(text);
        in.UseTag = useTag;
        in.IncludeFont = in.Bold = true;
        QByteArray joined;
        int pieces = 0;
        WriteHtmlFragment(text, in.Colors[0], in.Colors[1], in.Colors[2], in.Colors[3], in.Blend, in.FontName,
            in.FontSize, in.Bold, in.Italic, in.IncludeFont, in.UseTag, [&](QByteArrayView piece) {
                // A failed QVERIFY returns from the lambda only. The failure is recorded, but the
                // writer carries on with the next piece.
                QVERIFY(!piece.isEmpty());
                joined += piece;
                ++pieces;
            });
        QVERIFY(joined == in.Build());
        // Also holds the short rows to a single piece, so output that fits is not split.
        QCOMPARE(pieces > 1, severalPieces);
    }

    void longText()
    {
#ifdef LUMIWEFT_SANITIZED
        const qsizetype length = 100'000;
#else
        const qsizetype length = 1'000'000;
#endif
        QString text(length, u'a');
        // A distinct last letter lets the endsWith check below prove that the end of the text
        // arrived with the last colour.
        text[length - 1] = u'z';
        Inputs in = WithText(text);
        in.UseTag = true;
        const QByteArray fragment = in.Build();
        const QByteArray open = "<LUMIWEFT TEXT=\"" + text.toUtf8()
            + "\" COLOR1=\"#00FF00\" COLOR2=\"#C0C0C0\" "
              "COLOR3=\"#0000FF\" COLOR4=\"#C0C0C0\" TYPE=\"0\">";
        // Each element takes 30 bytes: 22 for the opening tag, 1 for the letter and 7 for the
        // closing tag. The final 11 are the closing custom tag.
        QCOMPARE(fragment.size(), open.size() + 30 * length + 11);
        QVERIFY(fragment.startsWith(open + "<FONT COLOR=\"#00FF00\">a</FONT>"));
        QVERIFY(fragment.endsWith("<FONT COLOR=\"#0000FF\">z</FONT></LUMIWEFT>"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstHtmlFragment)
#include "tst_html_fragment.moc"
