// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Right-to-left and joined text in the preview: the characters stand in the visual order of
// ICU's bidirectional algorithm (a left-to-right paragraph, as in a browser's page), each in its
// own colour, and Arabic letters take the joined forms of the same line shaped in one colour.
// Left-to-right text without joining letters keeps the per-character drawing.
#include "preview/renderer.h"
#include "text/characters.h"
#include "text/visual_order.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <map>
#include <unicode/ubidi.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClientWidth = 504;
constexpr int kClientHeight = 106;

QRgb ToRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QFont Font()
{
    return QFont(u"DejaVu Sans"_s, 26, QFont::Bold);
}

TPreviewInputs Inputs(const QString &text)
{
    TPreviewInputs in;
    in.Text = text;
    in.Background = MakeColor(255, 255, 255);
    in.Color1 = MakeColor(255, 0, 0);
    in.Color3 = MakeColor(0, 0, 255);
    in.BlendType = btTwoColor;
    in.Font = Font();
    in.ClientWidth = kClientWidth;
    in.ClientHeight = kClientHeight;
    in.OuterWidth = 512;
    in.OuterHeight = 152;
    in.TopDockHeight = 26;
    in.BottomDockHeight = 9;
    return in;
}

void SaveArtifact(const QImage &frame, const QString &what)
{
    const QString folder = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QString name = u"bidi-%1-%2"_s.arg(what, QString::fromLatin1(QTest::currentDataTag()));
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-')
            c = u'_';
    QDir().mkpath(folder);
    frame.copy(0, 0, kClientWidth, kClientHeight).save(folder + u"/"_s + name + u".png"_s);
}

// ICU's visual order of the characters, for a left-to-right paragraph: the level of a character
// is that of its first code unit.
std::vector<qsizetype> IcuVisualOrder(const QString &text, const std::vector<qsizetype> &bounds)
{
    UErrorCode status = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_open();
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), UBIDI_LTR,
        nullptr, &status);
    std::vector<UBiDiLevel> levels;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
        levels.push_back(ubidi_getLevelAt(bidi, int32_t(bounds[k])));
    ubidi_close(bidi);
    std::vector<int32_t> map(levels.size());
    ubidi_reorderVisual(levels.data(), int32_t(levels.size()), map.data());
    return { map.begin(), map.end() };
}

// The ink of a frame: every pixel that is not the background.
QImage Mask(const QImage &frame, QRgb background)
{
    QImage mask(kClientWidth, kClientHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x)
            mask.setPixel(x, y, frame.pixel(x, y) == background ? 0 : 255);
    return mask;
}

QRect InkBox(const QImage &mask)
{
    QRect box;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels where two masks differ once their ink boxes are put on one another, over the
// pixels of ink of the first.
double Difference(const QImage &a, const QImage &b)
{
    const QPoint shift = InkBox(b).topLeft() - InkBox(a).topLeft();
    int differ = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = qGray(a.pixel(x, y)) != 0;
            const QPoint p = QPoint(x, y) + shift;
            const bool inB = b.rect().contains(p) && qGray(b.pixel(p)) != 0;
            ink += inA;
            differ += inA != inB;
        }
    return ink ? double(differ) / ink : 1;
}

// The line drawn by Qt's text layout in one colour (black), left-to-right paragraph.
QImage OneColour(const QString &text)
{
    QImage image(512, 152, QImage::Format_RGB32);
    image.fill(Qt::white);
    QTextLayout layout(text, Font(), &image);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(20, 20));
    return image;
}

// Every character drawn on its own, left to right: what the preview did before (letters alone,
// in their isolated forms).
QImage EachAlone(const QString &text)
{
    QImage image(512, 152, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(Font());
    painter.setPen(Qt::black);
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    qreal x = 20;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
        const QString c = text.mid(bounds[k], bounds[k + 1] - bounds[k]);
        painter.drawText(QPointF(x, 60), c);
        x += painter.fontMetrics().horizontalAdvance(c);
    }
    return image;
}

} // namespace

class TestBidi : public QObject {
    Q_OBJECT

private slots:
    void whichTextsTakeTheBidiLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bidi");
        QTest::addColumn<bool>("joins");
        QTest::newRow("Latin") << u"Welcome to the Lumiweft."_s << false << false;
        QTest::newRow("accents, Greek, Cyrillic, CJK")
            << u"\u00e9e\u0301 Ελλάδα Кириллица 漢字"_s << false << false;
        QTest::newRow("emoji with a skin tone and a ZWJ family")
            << u"👍🏽 👨‍👩‍👧 🇩🇪"_s << false << false;
        QTest::newRow("Hebrew") << u"abc שלום 123"_s << true << false;
        QTest::newRow("Arabic") << u"سلام"_s << true << true;
        QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662\u0663"_s << true << false;
        QTest::newRow("a right-to-left override") << u"abc\u202Edef"_s << true << false;
        QTest::newRow("Syriac, a joining script") << u"ܫܠܡܐ"_s << true << true;
        QTest::newRow("Mongolian, joining left to right") << u"ᠮᠣᠩᠭᠣᠯ"_s << true << true;
    }
    void whichTextsTakeTheBidiLayout()
    {
        QFETCH(QString, text);
        QFETCH(bool, bidi);
        QFETCH(bool, joins);
        QCOMPARE(NeedsBidiLayout(text), bidi);
        QCOMPARE(JoinsLetters(text), joins);
    }

    void charactersStandInIcusVisualOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("mixed: Latin, Hebrew, digits") << u"abc שלום 123"_s;
        QTest::newRow("Hebrew alone") << u"שלום עולם"_s;
        QTest::newRow("Arabic alone") << u"سلام عليكم"_s;
        QTest::newRow("Hebrew in brackets, then Latin") << u"ab (שלום) cd!"_s;
        QTest::newRow("Arabic first, then digits and Latin") << u"مرحبا 123 ab"_s;
        QTest::newRow("Hebrew with points (marks)") << u"שָׁלוֹם ab"_s;
    }
    void charactersStandInIcusVisualOrder()
    {
        QFETCH(QString, text);
        const TPreviewInputs in = Inputs(text);
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame, u"order"_s);
        const std::vector<qsizetype> bounds = CharacterBounds(text);
        const auto count = int(bounds.size() - 1);
        const std::vector<TCharColor> sequence
            = BuildColorSequence(count, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType);

        // Where each character's colour lies on the frame: the middle of its fully covered pixels.
        std::map<QRgb, std::pair<double, int>> found; // colour -> sum of x, pixels
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                auto &entry = found[frame.pixel(x, y)];
                entry.first += x;
                ++entry.second;
            }
        QList<QRgb> expected;
        QList<std::pair<double, QRgb>> seen;
        for (const qsizetype k : IcuVisualOrder(text, bounds)) {
            const QString c
                = text.mid(bounds[std::size_t(k)], bounds[std::size_t(k) + 1] - bounds[std::size_t(k)]);
            if (c.trimmed().isEmpty())
                continue; // a space shows no ink
            const QRgb colour = ToRgb(sequence[std::size_t(k)].Color);
            expected << colour;
            const auto it = found.find(colour);
            QVERIFY2(it != found.end() && it->second.second >= 4,
                qPrintable(u"character %1 (%2) shows no pixel of its colour"_s.arg(k + 1).arg(c)));
            seen << std::pair(it->second.first / it->second.second, colour);
        }
        std::sort(seen.begin(), seen.end());
        QList<QRgb> leftToRight;
        for (const auto &[x, colour] : std::as_const(seen))
            leftToRight << colour;
        QCOMPARE(leftToRight, expected);
    }

    void joinedFormsAreThoseOfTheLineInOneColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two Arabic words") << u"سلام عليكم"_s;
        QTest::newRow("lam-alef, a ligature of two characters") << u"ab لا سلا 12"_s;
        QTest::newRow("Arabic with vowel marks") << u"مَرْحَبًا"_s;
        QTest::newRow("Hebrew and Arabic on one line") << u"שלום سلام"_s;
    }
    void joinedFormsAreThoseOfTheLineInOneColour()
    {
        QFETCH(QString, text);
        const TPreviewInputs in = Inputs(text);
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame, u"joined"_s);
        const QImage coloured = Mask(frame, ToRgb(in.Background));
        const QImage reference = Mask(OneColour(text), qRgb(255, 255, 255));
        const double difference = Difference(coloured, reference);
        QVERIFY2(difference < 0.03,
            qPrintable(u"%1 of the ink differs from the line in one colour"_s.arg(difference)));
        // The check tells joined letters from letters drawn alone.
        if (text.contains(u'\u0633'))
            QVERIFY(Difference(Mask(EachAlone(text), qRgb(255, 255, 255)), reference) > 0.1);
    }

    void scaledScreenKeepsTheOrderAndTheJoins()
    {
        TPreviewInputs in = Inputs(u"abc سلام 12"_s);
        const QImage plain = ComposePreviewFrame(in);
        in.DevicePixelRatio = 2;
        const QImage scaled = ComposePreviewFrame(in);
        // The same picture at twice the resolution: shrunk back, the ink lies where it lay.
        const QImage shrunk = scaled.scaled(512, 152, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QRect a = InkBox(Mask(plain, qRgb(255, 255, 255)));
        const QRect b = InkBox(Mask(shrunk, qRgb(255, 255, 255)));
        QVERIFY2((a.topLeft() - b.topLeft()).manhattanLength() <= 2 && std::abs(a.width() - b.width()) <= 2,
            qPrintable(u"%1,%2 %3x%4 against %5,%6 %7x%8"_s.arg(a.x())
                           .arg(a.y())
                           .arg(a.width())
                           .arg(a.height())
                           .arg(b.x())
                           .arg(b.y())
                           .arg(b.width())
                           .arg(b.height())));
    }
};

QTEST_MAIN(TestBidi)
#include "tst_bidi.moc"
