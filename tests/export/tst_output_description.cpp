// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The description of the output (32-bit or no character offsets, colours taken as they are
// written) against a plain reference: the text split by CharacterBounds and the colour sequence
// of BuildColorSequence, both held whole. The font format is compared byte for byte with the
// reference's elements; every other format is read back and must show the reference's colours.
#include "format_cases.h"

#include "export/decode.h"

using namespace FormatCases;

namespace {

QByteArray Hex(TColor color)
{
    return QString::asprintf("%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color)).toLatin1();
}

// The font format without wrappers and unmerged: one element per entry of the sequence, the
// character's text as it stands, nothing for an entry past the end of the text.
QByteArray ReferenceFont(const TOutputDescription &d)
{
    const std::vector<qsizetype> bounds = CharacterBounds(d.Text);
    const auto length = static_cast<qsizetype>(bounds.size()) - 1;
    QByteArray out;
    for (const TCharColor &entry : ReferenceSequence(d)) {
        QString character;
        if (entry.Position >= 1 && entry.Position <= length) {
            const auto k = static_cast<std::size_t>(entry.Position - 1);
            character = d.Text.mid(bounds[k], bounds[k + 1] - bounds[k]);
        }
        out += "<FONT COLOR=\"#" + Hex(entry.Color) + "\">" + character.toUtf8() + "</FONT>";
    }
    return out;
}

TOutputOptions Options(TBlendType type, TBlendSpace space, int flags)
{
    TOutputOptions options;
    options.Colors[0] = MakeColor(255, 40, 0);
    options.Colors[1] = MakeColor(10, 200, 30);
    options.Colors[2] = MakeColor(0, 60, 250);
    options.Colors[3] = MakeColor(250, 250, 5);
    options.Blend = type;
    options.Space = space;
    options.Merge = (flags & 1) != 0;
    options.IncludeFont = options.UseTag = options.Bold = (flags & 2) != 0;
    return options;
}

// What is wrong with the format's output of d, or an empty text.
QString Check(const TOutputDescription &d, const TFormatRow &row)
{
    const QByteArray whole = BuildOutput(d, row.Format);
    QByteArray pieces;
    WriteOutput(d, row.Format, [&pieces](QByteArrayView piece) { pieces += piece; });
    if (pieces != whole)
        return u"the pieces differ from the whole output"_s;
    if (MeasureOutput(d, row.Format) != MeasureText(whole))
        return u"the measured length differs"_s;
    const bool plain = !d.Options.Merge && !d.Options.IncludeFont && !d.Options.UseTag;
    if (row.Format == TOutputFormat::Font && plain && whole != ReferenceFont(d))
        return u"not the reference's elements"_s;
    if (row.Format == TOutputFormat::Css || d.Text.isEmpty())
        return {}; // css carries its stops only
    const TDecodedOutput decoded = DecodeOutput(whole);
    if (decoded.Format != row.Format)
        return u"not read back as its format"_s;
    // A character the format cannot carry may become several (CR LF, in a terminal format, two
    // U+FFFD): each shows the colour of the character it stands for.
    const std::vector<qsizetype> bounds = CharacterBounds(d.Text);
    const QList<TColor> expected = ExpectedColors(d);
    std::size_t read = 0;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        const QString carried = Carried(d.Text.mid(bounds[at], bounds[at + 1] - bounds[at]), row.Format);
        TColor color = expected[k];
        if (row.Format == TOutputFormat::Ansi256)
            color = Xterm256Color(NearestXterm256(color));
        for (qsizetype n = CharacterCount(carried); n > 0; --n, ++read) {
            if (read >= decoded.Characters.size())
                return u"character %1 is missing"_s.arg(k + 1);
            if (decoded.Characters[read].Color != color)
                return u"character %1 has another colour"_s.arg(k + 1);
        }
    }
    if (read != decoded.Characters.size())
        return u"%1 characters read back, %2 expected"_s.arg(decoded.Characters.size()).arg(read);
    if (decoded.Text != Carried(d.Text, row.Format))
        return u"another text read back"_s;
    return {};
}

} // namespace

class TstOutputDescription : public QObject {
    Q_OBJECT

private slots:
    // The split: no offsets exactly when every unit is a character, else CharacterBounds's.
    void compactBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("everyUnit");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ASCII") << u"plain text"_s << true;
        QTest::newRow("Latin-1 and LF") << u"Gr\u00FC\u00DFe\n\u00FF"_s << true;
        QTest::newRow("CR LF") << u"a\r\nb\r\r\n"_s << false;
        QTest::newRow("only CR LF") << u"\r\n"_s << false;
        QTest::newRow("combining mark") << u"e\u0301x"_s << false;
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
        if (everyUnit) {
            QCOMPARE(static_cast<qsizetype>(bounds.size()), text.size() + 1);
            for (std::size_t k = 0; k < bounds.size(); ++k)
                QCOMPARE(bounds[k], static_cast<qsizetype>(k));
        } else {
            QCOMPARE(std::vector<qsizetype>(compact.begin(), compact.end()), bounds);
        }
        const TOutputDescription d = DescribeOutput(text, {});
        QCOMPARE(d.Length(), static_cast<qsizetype>(bounds.size()) - 1);
        QCOMPARE(d.Entries(), static_cast<qsizetype>(ReferenceSequence(d).size()));
    }

    // Every format, whole and in pieces and measured, for texts of every kind of split, every
    // blend type (and one outside the five), both spaces, merged or not, with and without the
    // font wrapper and the record.
    void everyFormat()
    {
        QList<QString> texts;
        for (const TCase &c : Cases())
            texts << c.Text;
        texts << u"line one\r\nline two\r\n"_s << u"Gr\u00FC\u00DFe aus K\u00F6ln"_s
              << u"a  b   c    d"_s.repeated(40) << u"e\u0301\u6F22 \U0001F44D\U0001F3FD x"_s.repeated(300);
        const TBlendType types[] = { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 9 };
        int checked = 0;
        for (const QString &text : texts)
            for (const TBlendType type : types)
                for (const TBlendSpace space : { TBlendSpace::Srgb, TBlendSpace::OkLab })
                    for (int flags = 0; flags < 4; ++flags) {
                        const TOutputDescription d = DescribeOutput(text, Options(type, space, flags));
                        for (const TFormatRow &row : OutputFormats()) {
                            const QString problem = Check(d, row);
                            if (!problem.isEmpty())
                                QFAIL(qPrintable(
                                    u"%1, blend %2, space %3, flags %4, %5: %6"_s.arg(text.left(20))
                                        .arg(type)
                                        .arg(static_cast<int>(space))
                                        .arg(flags)
                                        .arg(QLatin1StringView(
                                            row.Name.data(), static_cast<qsizetype>(row.Name.size())))
                                        .arg(problem)));
                            ++checked;
                        }
                    }
        QVERIFY(checked > 0);
    }

    // A long text: the colours are handed out in blocks, whose edges must not show.
    void longText()
    {
        for (const QString &text : { u"x"_s.repeated(100'003), u"\u6F22y\r\n"_s.repeated(20'001) }) {
            const TOutputDescription d = DescribeOutput(text, Options(btInterleaved, TBlendSpace::Srgb, 0));
            for (const TOutputFormat format : { TOutputFormat::Font, TOutputFormat::Ansi }) {
                const QString problem = Check(d, FormatRow(format));
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstOutputDescription)
#include "tst_output_description.moc"
