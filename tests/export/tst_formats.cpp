// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The output formats read back by their own syntax: exact small outputs, every format's colours
// against the font output's, merging, escapes, the palette of ansi256, and writing in pieces.
#include "format_cases.h"

#include "export/html_fragment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace FormatCases;

namespace {

TColor FromHex(QStringView hex)
{
    const uint rgb = hex.toUInt(nullptr, 16);
    return MakeColor(
        static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
}

// Elements of one pattern (colour, then content) in order; what lies between them is wrapper.
TDecoded DecodeElements(const QByteArray &output, const QString &pattern)
{
    TDecoded decoded;
    const QString text = QString::fromUtf8(output);
    QRegularExpressionMatchIterator it
        = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        decoded.Append(m.captured(2), FromHex(m.captured(1)));
    }
    return decoded;
}

TDecoded DecodeFont(const QByteArray &output)
{
    return DecodeElements(output, QString::fromLatin1(R"re(<FONT COLOR="#([0-9A-F]{6})">(.*?)</FONT>)re"));
}

TDecoded DecodeBBCode(const QByteArray &output)
{
    return DecodeElements(output, QString::fromLatin1(R"(\[color=#([0-9A-F]{6})\](.*?)\[/color\])"));
}

// MiniMessage: a backslash takes the next character literally; <#rrggbb>, <b> and <i> are tags.
TDecoded DecodeMiniMessage(const QByteArray &output)
{
    TDecoded decoded;
    const QString s = QString::fromUtf8(output);
    TColor color = 0;
    bool bold = false, italic = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            decoded.Append(s.mid(++i, 1), color, bold, italic);
        } else if (s[i] == u'<') {
            const qsizetype end = s.indexOf(u'>', i);
            const QString tag = s.mid(i + 1, end - i - 1);
            if (end < 0
                || (tag != u"b"_s && tag != u"i"_s
                    && !QRegularExpression(u"^#[0-9a-f]{6}$"_s).match(tag).hasMatch())) {
                decoded.Error = u"unknown tag at %1"_s.arg(i);
                return decoded;
            }
            if (tag == u"b"_s)
                bold = true;
            else if (tag == u"i"_s)
                italic = true;
            else
                color = FromHex(QStringView(tag).mid(1));
            i = end;
        } else {
            decoded.Append(s.mid(i, 1), color, bold, italic);
        }
    }
    return decoded;
}

// Game chat codes as servers translate them: marker x then six digits (hex colour), a marker
// and a code character, a colour resetting the styles. The ampersand form: "&#RRGGBB", "&l";
// a marker followed by anything else is text. The section form: "§x§r§r§g§g§b§b", "§l"; a
// section sign always takes the next character as its code.
TDecoded DecodeChatCodes(const QByteArray &output, QChar marker)
{
    TDecoded decoded;
    const QString s = QString::fromUtf8(output);
    TColor color = 0;
    bool bold = false, italic = false;
    static const QString codes = u"0123456789abcdefklmnor"_s;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != marker || i + 1 >= s.size()) {
            decoded.Append(s.mid(i, 1), color, bold, italic);
            continue;
        }
        const QChar code = s[i + 1].toLower();
        if (marker == u'&' && code == u'#'
            && QRegularExpression(u"^[0-9A-Fa-f]{6}"_s).match(s.mid(i + 2, 6)).hasMatch()) {
            color = FromHex(QStringView(s).mid(i + 2, 6));
            bold = italic = false;
            i += 7;
        } else if (marker == u'\u00A7' && code == u'x') {
            QString hex;
            for (int k = 0; k < 6; ++k) {
                if (i + 3 + 2 * k >= s.size() || s[i + 2 + 2 * k] != marker) {
                    decoded.Error = u"broken hex code at %1"_s.arg(i);
                    return decoded;
                }
                hex += s[i + 3 + 2 * k];
            }
            color = FromHex(hex);
            bold = italic = false;
            i += 13;
        } else if (codes.contains(code)) {
            bold = bold || code == u'l';
            italic = italic || code == u'o';
            ++i;
        } else if (marker == u'\u00A7') {
            decoded.Error = u"unknown code at %1"_s.arg(i);
            return decoded;
        } else {
            decoded.Append(s.mid(i, 1), color, bold, italic);
        }
    }
    return decoded;
}

TDecoded DecodeMcJson(const QByteArray &output)
{
    TDecoded decoded;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(output, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        decoded.Error = error.errorString();
        return decoded;
    }
    const QJsonObject root = document.object();
    if (root.value(u"text"_s) != u""_s) {
        decoded.Error = u"the root carries text"_s;
        return decoded;
    }
    if (root.contains(u"extra"_s) && root.value(u"extra"_s).toArray().isEmpty())
        decoded.Error = u"an empty extra"_s;
    for (const QJsonValue &item : root.value(u"extra"_s).toArray()) {
        const QJsonObject o = item.toObject();
        decoded.Append(o.value(u"text"_s).toString(), FromHex(o.value(u"color"_s).toString().mid(1)),
            o.value(u"bold"_s).toBool(), o.value(u"italic"_s).toBool());
    }
    return decoded;
}

struct TSyntax {
    TOutputFormat Format;
    TDecoded (*Decode)(const QByteArray &);
    QChar EndsRun; // a character after which a merged run may go on in the same colour
};

const QList<TSyntax> &Syntaxes()
{
    static const QList<TSyntax> syntaxes {
        { TOutputFormat::Font, DecodeFont, {} },
        { TOutputFormat::BBCode, DecodeBBCode, u'[' },
        { TOutputFormat::MiniMessage, DecodeMiniMessage, {} },
        { TOutputFormat::McAmpersand, [](const QByteArray &o) { return DecodeChatCodes(o, u'&'); }, u'&' },
        { TOutputFormat::McSection, [](const QByteArray &o) { return DecodeChatCodes(o, u'\u00A7'); }, {} },
        { TOutputFormat::McJson, DecodeMcJson, {} },
    };
    return syntaxes;
}

} // namespace

Q_DECLARE_METATYPE(TOutputFormat)

class TstFormats : public QObject {
    Q_OBJECT

private slots:
    // Exact outputs: the worked example in every format, then each wrapper and rule once.
    void exact_data()
    {
        QTest::addColumn<TOutputFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("expected");
        for (const TExactCase &c : ExactCases())
            QTest::newRow(c.Name) << c.Format << c.Text << c.Option << c.Expected;
    }
    void exact()
    {
        QFETCH(TOutputFormat, format);
        QFETCH(QString, text);
        QFETCH(QString, option);
        QFETCH(QByteArray, expected);
        TOutputOptions options;
        if (option.contains(u"font"_s)) {
            options.IncludeFont = options.Bold = options.Italic = true;
            options.FontName = u"Liberation 'Sans\\"_s;
            options.FontSize = 14;
        }
        options.UseTag = option.contains(u"tag"_s);
        if (option.contains(u"three"_s))
            options.Blend = btThreeColor;
        const QByteArray output = BuildOutput(DescribeOutput(text, options), format);
        QCOMPARE(output, expected);
        // A format that does not read the characters writes the same from the text alone.
        if (!FormatRow(format).ReadsCharacters)
            QCOMPARE(BuildOutput(DescribeOutput(text, options, false), format), expected);
    }

    // The font format is exactly the fragment, whatever the options.
    void fontIsTheFragment()
    {
        for (const TCase &c : Cases()) {
            for (int flags = 0; flags < 16; ++flags) {
                TOutputDescription d = Describe(c, false, flags & 1);
                d.Options.UseTag = flags & 2;
                d.Options.Bold = flags & 4;
                d.Options.Italic = flags & 8;
                const TOutputOptions &o = d.Options;
                QCOMPARE(BuildOutput(d, TOutputFormat::Font),
                    BuildHtmlFragment(c.Text, o.Colors[0], o.Colors[1], o.Colors[2], o.Colors[3], o.Blend,
                        o.FontName, o.FontSize, o.Bold, o.Italic, o.IncludeFont, o.UseTag));
            }
        }
    }

    // Read back by its syntax, every format gives the text and, character for character, the
    // colours of the font output; merged, the same text with spaces in the colour before them,
    // and no two neighbours of one colour.
    void readBack_data()
    {
        QTest::addColumn<int>("syntax");
        QTest::addColumn<int>("caseIndex");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("font");
        for (int s = 0; s < Syntaxes().size(); ++s) {
            const char *name = FormatRow(Syntaxes()[s].Format).Name.data();
            for (int c = 0; c < Cases().size(); ++c)
                for (int variant = 0; variant < 3; ++variant)
                    QTest::addRow("%s, %s%s", name, Cases()[c].Name,
                        variant == 1       ? ", merged"
                            : variant == 2 ? ", merged, bold italic"
                                           : "")
                        << s << c << (variant > 0) << (variant == 2);
        }
    }
    void readBack()
    {
        QFETCH(int, syntax);
        QFETCH(int, caseIndex);
        QFETCH(bool, merge);
        QFETCH(bool, font);
        const TSyntax &s = Syntaxes()[syntax];
        const TCase &c = Cases()[caseIndex];
        const TOutputDescription d = Describe(c, merge, font);
        const TDecoded decoded = s.Decode(BuildOutput(d, s.Format));
        QVERIFY2(decoded.Error.isEmpty(), qPrintable(decoded.Error));
        QString text = c.Text;
        if (s.Format == TOutputFormat::McSection)
            text.replace(u'\u00A7', u'\uFFFD');
        QCOMPARE(decoded.Text, text);

        QString problem;
        const QList<TColor> colors = CharacterColors(decoded, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(colors, ExpectedColors(d));
        if (!merge) {
            const TOutputDescription plain = Describe(c, false);
            QCOMPARE(colors, CharacterColors(DecodeFont(BuildOutput(plain, TOutputFormat::Font))));
        }
        if (font && s.Format != TOutputFormat::Font && s.Format != TOutputFormat::BBCode) {
            QVERIFY(!decoded.Bold.contains(false));
            QVERIFY(!decoded.Italic.contains(false));
        }
    }

    // Merged, neighbouring elements never share a colour, but after a character that would
    // otherwise start a code of the format.
    void mergedNeighboursDiffer()
    {
        TOutputOptions options;
        options.Merge = true;
        options.Colors[0] = options.Colors[2] = MakeColor(1, 2, 3);
        options.Colors[1] = options.Colors[3] = MakeColor(4, 5, 6);
        for (TBlendType blend : { btTwoColor, btFanOut, btInterleaved, btThreeColor }) {
            options.Blend = blend;
            const TOutputDescription d = DescribeOutput(u"ab  cd e[f]g&h  "_s.repeated(5), options);
            for (const TSyntax &s : Syntaxes()) {
                const QByteArray output = BuildOutput(d, s.Format);
                const TDecoded decoded = s.Decode(output);
                // Split the reading into runs again: a new run starts wherever a colour code stood.
                QList<TColor> runColors;
                QList<QChar> runEnds;
                for (qsizetype u = 0; u < decoded.Text.size(); ++u) {
                    if (u == 0 || decoded.Colors[u] != decoded.Colors[u - 1]
                        || (!s.EndsRun.isNull() && decoded.Text[u - 1] == s.EndsRun)) {
                        runColors << decoded.Colors[u];
                        runEnds << (u > 0 ? decoded.Text[u - 1] : QChar());
                    }
                }
                for (qsizetype k = 1; k < runColors.size(); ++k)
                    if (runColors[k] == runColors[k - 1])
                        QCOMPARE(runEnds[k], s.EndsRun);
                // Each run is one code: the count of codes equals the count of runs.
                const char *code = s.Format == TOutputFormat::Font ? "<FONT COLOR"
                    : s.Format == TOutputFormat::BBCode            ? "[color="
                    : s.Format == TOutputFormat::MiniMessage       ? "<#"
                    : s.Format == TOutputFormat::McAmpersand       ? "&#"
                    : s.Format == TOutputFormat::McSection         ? "\u00A7x"
                                                                   : "\"color\"";
                QCOMPARE(output.count(code), runColors.size());
            }
        }
    }

    // Each palette index is the nearest by the stated distance, lowest index first on ties.
    void ansi256Nearest()
    {
        for (int r = 0; r < 256; r += 3) {
            for (int g = 0; g < 256; g += 5) {
                for (int b = 0; b < 256; b += 7) {
                    const TColor color = MakeColor(r, g, b);
                    int best = 16;
                    int bestDistance = INT_MAX;
                    for (int index = 16; index < 256; ++index) {
                        const TColor p = Xterm256Color(index);
                        const int dr = RedOf(p) - r, dg = GreenOf(p) - g, db = BlueOf(p) - b;
                        const int distance = dr * dr + dg * dg + db * db;
                        if (distance < bestDistance) {
                            best = index;
                            bestDistance = distance;
                        }
                    }
                    if (NearestXterm256(color) != best)
                        QFAIL(qPrintable(u"%1,%2,%3 gave %4, nearest is %5"_s.arg(r)
                                             .arg(g)
                                             .arg(b)
                                             .arg(NearestXterm256(color))
                                             .arg(best)));
                }
            }
        }
        QCOMPARE(Xterm256Color(16), MakeColor(0, 0, 0));
        QCOMPARE(Xterm256Color(231), MakeColor(255, 255, 255));
        QCOMPARE(Xterm256Color(196), MakeColor(255, 0, 0));
        QCOMPARE(Xterm256Color(244), MakeColor(128, 128, 128));
    }

    // In pieces, every format is the same bytes, and its measured length is the output's.
    void piecesAndLength()
    {
#ifdef LUMIWEFT_SANITIZED
        const qsizetype repeats = 8'000;
#else
        const qsizetype repeats = 40'000;
#endif
        const TCase c { "long", u"Lumi weft e\u0301👍🏽 <&>[&] "_s.repeated(repeats), btFanOut };
        for (bool merge : { false, true }) {
            const TOutputDescription d = Describe(c, merge, true);
            for (const TFormatRow &row : OutputFormats()) {
                const QByteArray whole = BuildOutput(d, row.Format);
                QByteArray joined;
                int pieces = 0;
                WriteOutput(d, row.Format, [&](QByteArrayView piece) {
                    QVERIFY(!piece.isEmpty());
                    joined += piece;
                    ++pieces;
                });
                QVERIFY2(joined == whole, row.Name.data());
                // Only css writes the whole text in one element, and so in one piece.
                QVERIFY2(pieces > 1 || row.Format == TOutputFormat::Css, row.Name.data());
                const TOutputLength length = MeasureOutput(d, row.Format);
                QCOMPARE(length.Bytes, whole.size());
                QCOMPARE(length.CodePoints, QString::fromUtf8(whole).toUcs4().size());
                QVERIFY(QByteArrayView(whole).isValidUtf8());
            }
        }
    }

    void table()
    {
        QCOMPARE(OutputFormats().front().Format, TOutputFormat::Font);
        QCOMPARE(OutputFormatNames(),
            std::string("font, span, accessible, css, bbcode, minimessage, mc-ampersand, mc-section, "
                        "mc-json, ansi, ansi256"));
        QStringList mnemonics;
        for (const TFormatRow &row : OutputFormats()) {
            QCOMPARE(FindOutputFormat(row.Name), &row);
            QCOMPARE(&FormatRow(row.Format), &row);
            QCOMPARE(row.Html, row.Format <= TOutputFormat::Css);
            const QString caption
                = QString::fromUtf8(row.Caption.data(), static_cast<qsizetype>(row.Caption.size()));
            const qsizetype amp = caption.indexOf(u'&');
            QVERIFY(amp >= 0);
            mnemonics << caption.mid(amp + 1, 1).toLower();
        }
        mnemonics.removeDuplicates();
        QCOMPARE(mnemonics.size(), static_cast<qsizetype>(OutputFormats().size()));
        QCOMPARE(FindOutputFormat("FONT"), nullptr);
    }
};

QTEST_GUILESS_MAIN(TstFormats)
#include "tst_formats.moc"
