// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The encoders write every format exactly as the reference encoders (the previous ones, one run
// at a time) do, for random texts and options: every kind of character the formats escape,
// replace or split, runs of plain ASCII long and short, texts of several blocks of entries, all
// blend types, both spaces and every option, whole and in pieces.
#include "reference/encoders.h"

#include "export/formats.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The pieces a random text is made of.
QList<QString> Pieces()
{
    QList<QString> pieces;
    for (const char c : std::string_view("abcXYZ019 .,;:'=/#&<>\"\\[]{}~"))
        pieces << QString(QLatin1Char(c));
    pieces << u"\t"_s << u"\n"_s << u"\r\n"_s << u"\r"_s << QString(QChar(0)) << u"\x1b"_s << u"\x7f"_s
           << u"\u0085"_s << u"\u009f"_s << u"\u00a0"_s << u"\u00a7"_s << u"\u00e9"_s << u"\u00ff"_s
           << u"\u0301"_s << u"\u0100"_s << u"\u6f22"_s << u"\u200d"_s << u"\u3000"_s << u"\ufeff"_s
           << u"\U0001F44D"_s << u"\U0001F3FD"_s << u"\U0001F1E9\U0001F1EA"_s << QString(QChar(0xD800))
           << QString(QChar(0xDC00)) << u"plain ASCII words of some length, "_s
           << u"0123456789abcdefghijklmnopqrstuvwxyz"_s;
    return pieces;
}

QString RandomText(QRandomGenerator &random, const QList<QString> &pieces)
{
    // Mostly short texts, some of a few thousand characters (several blocks of entries).
    const int count = random.bounded(8) == 0 ? random.bounded(200, 3000) : random.bounded(0, 60);
    // A text draws from a few of the pieces, so that it has runs of one kind.
    QList<QString> own;
    const int kinds = random.bounded(1, 6);
    for (int k = 0; k < kinds; ++k)
        own << pieces[random.bounded(static_cast<int>(pieces.size()))];
    QString text;
    for (int k = 0; k < count; ++k)
        text += own[random.bounded(static_cast<int>(own.size()))];
    return text;
}

TOutputOptions RandomOptions(QRandomGenerator &random)
{
    TOutputOptions options;
    for (TColor &color : options.Colors)
        color = random.bounded(2) ? static_cast<TColor>(random.generate() & 0xFFFFFF)
                                  : MakeColor(255 * random.bounded(2), 255 * random.bounded(2), 0);
    const TBlendType types[] = { btTwoColor, btFanOut, btInterleaved, btFanIn, btThreeColor, 5, -2 };
    options.Blend = types[random.bounded(7)];
    options.Space = random.bounded(4) == 0 ? TBlendSpace::OkLab : TBlendSpace::Srgb;
    options.Merge = random.bounded(2) != 0;
    options.IncludeFont = random.bounded(2) != 0;
    options.Bold = random.bounded(2) != 0;
    options.Italic = random.bounded(2) != 0;
    options.UseTag = random.bounded(2) != 0;
    options.FontSize = random.bounded(1, 80);
    options.FontName = random.bounded(2) ? u"Liberation 'Sans\\ [x] <&>"_s : u"Arial"_s;
    return options;
}

} // namespace

class TstEmission : public QObject {
    Q_OBJECT

private slots:
    void sameAsReference()
    {
        QRandomGenerator random(20261218);
        const QList<QString> pieces = Pieces();
        for (int round = 0; round < 400; ++round) {
            const QString text = RandomText(random, pieces);
            const TOutputOptions options = RandomOptions(random);
            const ReferenceWriting::TReferenceInput input = ReferenceWriting::ReferenceInput(text, options);
            const TOutputDescription description = DescribeOutput(text, options);
            for (const TFormatRow &row : OutputFormats()) {
                const QByteArray expected = ReferenceWriting::ReferenceOutput(input, row.Format);
                QByteArray pieced;
                WriteOutput(description, row.Format, [&pieced](QByteArrayView piece) { pieced += piece; });
                const QByteArray whole[] = { BuildOutput(description, row.Format), pieced };
                for (const QByteArray &output : whole)
                    if (output != expected)
                        QFAIL(qPrintable(
                            u"round %1 (%2 characters, blend %3, merge %4), %5: differs"_s.arg(round)
                                .arg(description.Length())
                                .arg(options.Blend)
                                .arg(options.Merge)
                                .arg(QLatin1StringView(
                                    row.Name.data(), static_cast<qsizetype>(row.Name.size())))));
            }
        }
    }

    // The text written whole (the record, the hidden copy, the gradient) goes in pieces of 16,384
    // units: a surrogate pair across a piece's edge stays one code point, a lone one becomes
    // U+FFFD on either side.
    void wholeTextInPieces()
    {
        const QString a = u"a"_s.repeated(16'383);
        const QString texts[]
            = { a + u"\U0001F44D"_s + a, a + QChar(0xD800) + u"&"_s + a, u"<"_s + a + QChar(0xDC00) + a + a };
        for (const QString &text : texts) {
            TOutputOptions options;
            options.UseTag = options.IncludeFont = true;
            const ReferenceWriting::TReferenceInput input = ReferenceWriting::ReferenceInput(text, options);
            const TOutputDescription description = DescribeOutput(text, options);
            for (const TFormatRow &row : OutputFormats()) {
                QByteArray pieced;
                WriteOutput(description, row.Format, [&pieced](QByteArrayView piece) { pieced += piece; });
                QVERIFY(pieced == ReferenceWriting::ReferenceOutput(input, row.Format));
                QVERIFY(BuildOutput(description, row.Format) == pieced);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TstEmission)
#include "tst_emission.moc"
