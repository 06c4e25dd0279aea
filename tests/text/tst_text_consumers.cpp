// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The export, the command-line tool and the preview see the same characters as ICU: the HTML
// fragment's elements, the tool's output and the colours of the preview's cells (read off the
// underline, which the preview draws across each character's whole cell in its colour) are
// compared with ICU's clusters for the contexts that have gone wrong before and for random
// mixtures.
#include "clusters.h"
#include "export/html_fragment.h"
#include "preview/renderer.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using clusters::CodePoints;
using clusters::IcuBounds;
using clusters::Split;

namespace {

constexpr quint32 kSeed = 20261219;
#ifdef LUMIWEFT_SANITIZED
constexpr int kFragmentMixtures = 200;
#else
constexpr int kFragmentMixtures = 2000;
#endif

const TColor kRed = MakeColor(255, 0, 0);
const TColor kBlue = MakeColor(0, 0, 255);

// The characters of a fragment, one per element; the empty elements that very short texts get
// past their end are left off.
QStringList FragmentCharacters(const QByteArray &fragment)
{
    static const QRegularExpression element(
        uR"(<FONT COLOR="#[0-9A-F]{6}">(.*?)</FONT>)"_s, QRegularExpression::DotMatchesEverythingOption);
    const QString html = QString::fromUtf8(fragment);
    QStringList characters;
    qsizetype covered = 0;
    for (const QRegularExpressionMatch &match : element.globalMatch(html)) {
        if (match.capturedStart() != covered)
            return { u"<not only elements>"_s };
        characters << match.captured(1);
        covered = match.capturedEnd();
    }
    if (covered != html.size())
        return { u"<not only elements>"_s };
    while (!characters.isEmpty() && characters.back().isEmpty())
        characters.removeLast();
    return characters;
}

QByteArray Fragment(const QString &text)
{
    return BuildHtmlFragment(
        text, 65280, 12632256, 16711680, 12632256, btTwoColor, u"Arial"_s, 10, false, false, false, false);
}

QString Tool()
{
    return qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/cli/lumiweft-export"_s;
}

QByteArray ToolOutput(const QString &text)
{
    QProcess process;
    process.start(Tool(), { u"--text"_s, text });
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return "<the tool failed: " + process.readAllStandardError() + '>';
    return process.readAllStandardOutput();
}

QFont PreviewFont()
{
    QFont font(u"DejaVu Sans"_s, 14);
    font.setUnderline(true);
    return font;
}

TPreviewInputs PreviewInputs(const QString &text)
{
    TPreviewInputs in;
    in.Text = text;
    in.Background = MakeColor(255, 255, 255);
    in.Color1 = kRed; // the two-colour blend runs from Color 1 to Color 3
    in.Color2 = in.Color3 = in.Color4 = kBlue;
    in.BlendType = btTwoColor;
    in.Font = PreviewFont();
    in.ClientWidth = in.OuterWidth = 3000;
    in.ClientHeight = in.OuterHeight = 100;
    return in;
}

QRgb ToRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

// The colours that should run along the underline: one per character of the given split that
// has a width, in the colour the sequence gives its position; repeats next to each other merged.
QList<QRgb> ExpectedUnderline(const QStringList &characters, const TPreviewInputs &in)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(in.Font, &device);
    const auto length = static_cast<std::int32_t>(characters.size());
    QList<QRgb> colours;
    for (const TCharColor &entry :
        BuildColorSequence(length, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType)) {
        if (entry.Position < 1 || entry.Position > length)
            continue;
        const QRgb colour = ToRgb(entry.Color);
        if (metrics.horizontalAdvance(characters[entry.Position - 1]) > 0
            && (colours.isEmpty() || colours.back() != colour))
            colours << colour;
    }
    return colours;
}

// The colours of the sequence met along the preview's underline, left to right, repeats next to
// each other merged. Anti-aliased glyph edges blend with the white background and so match no
// colour of a red-to-blue sequence (they have some green).
QList<QRgb> DrawnUnderline(const TPreviewInputs &in, qsizetype length)
{
    const QImage frame = ComposePreviewFrame(in);
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(in.Font, &device);
    const int y = PreviewStartPoint(in.ClientWidth, in.ClientHeight, 0, metrics.height(), 0, 0).y();
    const int row = y + metrics.ascent() + metrics.underlinePos() - std::max(1, metrics.lineWidth()) / 2;
    QSet<QRgb> sequence;
    for (const TCharColor &entry : BuildColorSequence(
             static_cast<std::int32_t>(length), in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType))
        sequence.insert(ToRgb(entry.Color));
    QList<QRgb> colours;
    for (int x = 0; x < in.ClientWidth; ++x) {
        const QRgb pixel = frame.pixel(x, row) | 0xFF000000;
        if (sequence.contains(pixel) && (colours.isEmpty() || colours.back() != pixel))
            colours << pixel;
    }
    return colours;
}

} // namespace

class TstTextConsumers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(Tool()).isExecutable(), qPrintable(Tool() + u" is not built"_s));
    }

    void everyConsumer_data()
    {
        QTest::addColumn<QString>("text");
        for (const clusters::TContext &context : clusters::Contexts()) {
            const QString text = context.Characters.join(QString());
            if (text.isValidUtf16()) // the export writes an unpaired surrogate as U+FFFD
                QTest::newRow(qPrintable(context.Name)) << text;
        }
        QRandomGenerator random(kSeed);
        for (int n = 0; n < 40; ++n)
            QTest::newRow(qPrintable(u"mixture %1 of seed %2"_s.arg(n).arg(kSeed)))
                << clusters::RandomMixture(random, 30, false);
    }
    void everyConsumer()
    {
        QFETCH(QString, text);
        const QStringList expected = Split(text, IcuBounds(text));
        const QString what = CodePoints(text);
        QVERIFY2(FragmentCharacters(Fragment(text)) == expected, qPrintable(u"export: "_s + what));
        QVERIFY2(FragmentCharacters(ToolOutput(text)) == expected, qPrintable(u"tool: "_s + what));
        // Emoji and most scripts have no glyph in the test's fonts and so no width; the Latin
        // letters around them take a colour that depends on how many characters precede them
        // and how many the line has, so they show any difference in the split.
        const TPreviewInputs in = PreviewInputs(u"a"_s + text + u"bc"_s);
        const QStringList shown = Split(in.Text, IcuBounds(in.Text));
        const QList<QRgb> underline = ExpectedUnderline(shown, in);
        QVERIFY2(underline.size() >= 3, qPrintable(u"too little to see: "_s + what));
        QVERIFY2(DrawnUnderline(in, shown.size()) == underline, qPrintable(u"preview: "_s + what));
    }

    // Many more mixtures through the fragment alone, which needs no process and no drawing.
    void fragmentsOfManyMixtures()
    {
        QRandomGenerator random(kSeed + 1);
        for (int n = 0; n < kFragmentMixtures; ++n) {
            const QString text = clusters::RandomMixture(random, 40, false);
            QVERIFY2(FragmentCharacters(Fragment(text)) == Split(text, IcuBounds(text)),
                qPrintable(u"mixture %1 of seed %2: %3"_s.arg(n).arg(kSeed + 1).arg(CodePoints(text))));
        }
    }
};

QTEST_MAIN(TstTextConsumers)
#include "tst_text_consumers.moc"
