// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preview as the user sees it at the window's design size: the background alone for an empty
// text, clean edges, the line centred between the docks, every character in its own colour in an
// opaque cell, decorations, long lines cut off evenly, and characters that are several code
// points long.
#include "preview/renderer.h"

#include <QDir>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QtMath>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClientWidth = 504;
constexpr int kClientHeight = 106;
constexpr int kTopDock = 52;
constexpr int kBottomDock = 9;

QRgb ToRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

QFont Font(int pointSize, bool bold = false, bool italic = false)
{
    QFont font(u"Liberation Sans"_s, pointSize, bold ? QFont::Bold : QFont::Normal, italic);
    return font;
}

// The inputs of the window at its design size: outer 512 x 152, client 504 x 106 below the
// menu bar, the top dock two rows high and the empty bottom dock.
TPreviewInputs DesignInputs(const QString &text, const QFont &font)
{
    TPreviewInputs in;
    in.Text = text;
    in.Background = MakeColor(255, 255, 255);
    in.Color1 = MakeColor(255, 0, 0);
    in.Color2 = MakeColor(0, 150, 0);
    in.Color3 = MakeColor(0, 0, 255);
    in.Color4 = MakeColor(160, 0, 160);
    in.BlendType = btTwoColor;
    in.Font = font;
    in.ClientWidth = kClientWidth;
    in.ClientHeight = kClientHeight;
    in.OuterWidth = 512;
    in.OuterHeight = 152;
    in.TopDockHeight = kTopDock;
    in.BottomDockHeight = kBottomDock;
    return in;
}

// Where the characters' cells lie, from the font's own measurements.
struct TLayout {
    QList<int> Left; // x of each character's cell
    QList<int> Width;
    int Top = 0, Height = 0, Baseline = 0;
    int Right() const { return Left.back() + Width.back(); }
};

TLayout Layout(const QStringList &characters, const TPreviewInputs &in)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(in.Font, &device);
    TLayout layout;
    int textWidth = 0;
    for (const QString &c : characters) {
        layout.Width << metrics.horizontalAdvance(c);
        textWidth += layout.Width.back();
    }
    const QPoint start = PreviewStartPoint(
        in.ClientWidth, in.ClientHeight, textWidth, metrics.height(), in.TopDockHeight, in.BottomDockHeight);
    int x = start.x();
    for (int w : std::as_const(layout.Width)) {
        layout.Left << x;
        x += w;
    }
    layout.Top = start.y();
    layout.Height = metrics.height();
    layout.Baseline = start.y() + metrics.ascent();
    return layout;
}

QStringList Characters(const QString &text)
{
    QStringList characters;
    for (QChar c : text)
        characters << QString(c);
    return characters;
}

// The smallest rectangle holding every pixel of area that differs from the background.
QRect InkBox(const QImage &frame, QRgb background, QRect area = QRect(0, 0, kClientWidth, kClientHeight))
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (frame.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A pixel of a glyph drawn in colour on the background: every channel lies between the
// background's and the colour's (anti-aliased edges blend the two).
bool Blends(QRgb pixel, QRgb background, QRgb color)
{
    const auto between
        = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
    return between(qRed(pixel), qRed(background), qRed(color))
        && between(qGreen(pixel), qGreen(background), qGreen(color))
        && between(qBlue(pixel), qBlue(background), qBlue(color));
}

// Keeps the frame for a person to look at, when the run has a folder for that.
void SaveArtifact(const QImage &frame)
{
    const QString folder = qEnvironmentVariable("LUMIWEFT_ARTIFACTS");
    if (folder.isEmpty())
        return;
    QString name = u"preview-%1-%2.png"_s.arg(
        QString::fromLatin1(QTest::currentTestFunction()), QString::fromLatin1(QTest::currentDataTag()));
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    QDir().mkpath(folder);
    frame.copy(0, 0, kClientWidth, kClientHeight).save(folder + u'/' + name);
}

} // namespace

class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void startPoint_data()
    {
        QTest::addColumn<QList<int>>("args"); // CW, CH, TW, TH, top dock, bottom dock
        QTest::addColumn<QPoint>("start");
        QTest::newRow("worked example") << QList<int> { 504, 106, 100, 16, 52, 9 } << QPoint(202, 67);
        QTest::newRow("each term of x divided on its own")
            << QList<int> { 4, 10, 1, 0, 0, 0 } << QPoint(2, 5);
        QTest::newRow("each term of y divided on its own")
            << QList<int> { 10, 1, 0, 0, 1, 0 } << QPoint(5, 0);
        QTest::newRow("odd sizes truncate") << QList<int> { 505, 107, 101, 17, 53, 9 } << QPoint(202, 67);
        QTest::newRow("wider than the client: negative x, truncated toward zero")
            << QList<int> { 504, 106, 1001, 16, 52, 9 } << QPoint(-248, 67);
        QTest::newRow("taller than the band") << QList<int> { 504, 40, 10, 101, 26, 9 } << QPoint(247, -21);
    }
    void startPoint()
    {
        QFETCH(QList<int>, args);
        QFETCH(QPoint, start);
        QCOMPARE(PreviewStartPoint(args[0], args[1], args[2], args[3], args[4], args[5]), start);
    }

    void emptyTextShowsTheBackgroundAlone_data()
    {
        QTest::addColumn<TColor>("background");
        QTest::newRow("white") << MakeColor(255, 255, 255);
        QTest::newRow("black, the outline's colour") << MakeColor(0, 0, 0);
        QTest::newRow("an odd colour") << MakeColor(0x12, 0x34, 0x56);
    }
    void emptyTextShowsTheBackgroundAlone()
    {
        QFETCH(TColor, background);
        TPreviewInputs in = DesignInputs(QString(), Font(10));
        in.Background = background;
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        QCOMPARE(frame.size(), QSize(512, 152));
        const QImage client = frame.copy(0, 0, kClientWidth, kClientHeight);
        QImage expected(client.size(), client.format());
        expected.fill(ToRgb(background));
        QCOMPARE(client, expected);
    }

    void edgesStayClean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<int>("outerHeight");
        QTest::newRow("a short text") << u"Hello, world"_s << 512 << 152;
        QTest::newRow("a text near the bottom dock") << u"gjpqy|_"_s << 512 << 152;
        QTest::newRow("outer size not yet known") << u"Hello"_s << 0 << 0;
    }
    void edgesStayClean()
    {
        QFETCH(QString, text);
        QFETCH(int, outerWidth);
        QFETCH(int, outerHeight);
        TPreviewInputs in = DesignInputs(text, Font(10));
        in.Background = MakeColor(0, 200, 200);
        in.OuterWidth = outerWidth;
        in.OuterHeight = outerHeight;
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        QVERIFY(frame.width() >= kClientWidth && frame.height() >= kClientHeight);
        const QRgb bg = ToRgb(in.Background);
        for (int x = 0; x < kClientWidth; ++x) {
            QCOMPARE(frame.pixel(x, 0), bg);
            QCOMPARE(frame.pixel(x, kClientHeight - 1), bg);
        }
        for (int y = 0; y < kClientHeight; ++y) {
            QCOMPARE(frame.pixel(0, y), bg);
            QCOMPARE(frame.pixel(kClientWidth - 1, y), bg);
        }
        QVERIFY(!InkBox(frame, bg).isEmpty());
    }

    void workedExample()
    {
        // Ten H of Liberation Sans at 14 pixels: 100 x 16, so the line starts at (202, 67).
        QFont font(u"Liberation Sans"_s);
        font.setPixelSize(14);
        const TPreviewInputs in = DesignInputs(QString(10, u'H'), font);
        const TLayout layout = Layout(Characters(in.Text), in);
        QCOMPARE(layout.Right() - layout.Left.front(), 100);
        QCOMPARE(layout.Height, 16);
        QCOMPARE(layout.Left.front(), 202);
        QCOMPARE(layout.Top, 67);

        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        const QRect ink = InkBox(frame, ToRgb(in.Background));
        QVERIFY2(QRect(202, 67, 100, 16).contains(ink),
            qPrintable(u"ink at %1,%2 %3x%4"_s.arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Centred: as much space on the left as on the right; the letters stand on the baseline.
        QVERIFY(std::abs(ink.left() - (kClientWidth - 1 - ink.right())) <= 1);
        QVERIFY(std::abs(ink.bottom() - (layout.Baseline - 1)) <= 1);
    }

    void centredBetweenTheDocks_data()
    {
        QTest::addColumn<int>("topDock");
        QTest::addColumn<int>("bottomDock");
        QTest::newRow("the \"Settings\" toolbar floated") << 26 << 9;
        QTest::newRow("\"Color\" docked at the bottom") << 26 << 35;
        QTest::newRow("both docks empty") << 9 << 9;
        QTest::newRow("both toolbars at the bottom") << 9 << 52;
    }
    void centredBetweenTheDocks()
    {
        QFETCH(int, topDock);
        QFETCH(int, bottomDock);
        TPreviewInputs in = DesignInputs(u"Lumiweft"_s, Font(10));
        const QRect designInk = InkBox(ComposePreviewFrame(in), ToRgb(in.Background));
        const int designTop = Layout(Characters(in.Text), in).Top;
        in.TopDockHeight = topDock;
        in.BottomDockHeight = bottomDock;
        const int top = Layout(Characters(in.Text), in).Top;
        // The line moves to the middle of the new band, by whole pixels and unchanged otherwise.
        const int bandMiddle = (topDock + (kClientHeight - bottomDock)) / 2;
        const QFontMetrics metrics(in.Font);
        QVERIFY(std::abs(top + metrics.height() / 2 - bandMiddle) <= 1);
        QCOMPARE(
            InkBox(ComposePreviewFrame(in), ToRgb(in.Background)), designInk.translated(0, top - designTop));
    }

    void everyCharacterInItsColour_data()
    {
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<int>("blendType");
        QTest::addColumn<QFont>("font");
        const QStringList six = Characters(u"HMHMHM"_s);
        QTest::newRow("two colour") << six << int(btTwoColor) << Font(40, true);
        QTest::newRow("fan out") << six << int(btFanOut) << Font(40, true);
        QTest::newRow("interleaved") << six << int(btInterleaved) << Font(40, true);
        QTest::newRow("fan in") << six << int(btFanIn) << Font(40, true);
        QTest::newRow("three colour") << six << int(btThreeColor) << Font(40, true);
        QTest::newRow("one character, drawn once")
            << QStringList { u"M"_s } << int(btTwoColor) << Font(40, true);
        QTest::newRow("two characters, three colour")
            << Characters(u"HM"_s) << int(btThreeColor) << Font(40, true);
        QTest::newRow("italic: a slant past its cell is covered by the next cell")
            << Characters(u"fIfIf"_s) << int(btInterleaved) << Font(40, true, true);
        QTest::newRow("accents written with combining marks are one character each")
            << QStringList { u"A\u030A"_s, u"E\u0301"_s, u"O\u0308"_s } << int(btThreeColor)
            << Font(40, true);
        QTest::newRow("a precomposed and a combining accent")
            << QStringList { u"\u00C9"_s, u"E\u0301"_s, u"H"_s } << int(btTwoColor) << Font(40, true);
    }
    void everyCharacterInItsColour()
    {
        QFETCH(QStringList, characters);
        QFETCH(int, blendType);
        QFETCH(QFont, font);
        TPreviewInputs in = DesignInputs(characters.join(QString()), font);
        in.BlendType = blendType;
        const TLayout layout = Layout(characters, in);
        const std::vector<TCharColor> sequence = BuildColorSequence(
            int(characters.size()), in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType);
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        const QRgb bg = ToRgb(in.Background);

        // Nothing outside the line's cells but the last glyph's slant.
        const QRect ink = InkBox(frame, bg);
        QVERIFY(ink.left() >= layout.Left.front());
        QVERIFY(ink.right() < layout.Right() + layout.Height / 4);
        QVERIFY(ink.top() >= 0 && ink.bottom() < layout.Top + layout.Height);

        for (int k = 0; k < characters.size(); ++k) {
            const QRgb color = ToRgb(sequence[std::size_t(k)].Color);
            int exact = 0;
            for (int x = layout.Left[k]; x < layout.Left[k] + layout.Width[k]; ++x)
                for (int y = 0; y < kClientHeight; ++y) {
                    const QRgb pixel = frame.pixel(x, y);
                    exact += pixel == color;
                    if (!Blends(pixel, bg, color))
                        QFAIL(
                            qPrintable(u"character %1 at (%2, %3) shows #%4, not a blend of #%5"_s.arg(k + 1)
                                           .arg(x)
                                           .arg(y)
                                           .arg(qulonglong(pixel & 0xFFFFFF), 6, 16, QChar(u'0'))
                                           .arg(qulonglong(color & 0xFFFFFF), 6, 16, QChar(u'0'))));
                }
            QVERIFY2(
                exact >= 40, qPrintable(u"character %1 has %2 fully covered pixels"_s.arg(k + 1).arg(exact)));
        }
    }

    void scaledScreenComposesAtItsOwnResolution_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("125 %") << qreal(1.25);
        QTest::newRow("150 %") << qreal(1.5);
        QTest::newRow("200 %") << qreal(2);
    }
    void scaledScreenComposesAtItsOwnResolution()
    {
        QFETCH(qreal, ratio);
        TPreviewInputs in = DesignInputs(u"HMHMHM"_s, Font(30, true));
        in.BlendType = btThreeColor;
        const QImage plain = ComposePreviewFrame(in);
        in.DevicePixelRatio = ratio;
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        QCOMPARE(frame.devicePixelRatio(), ratio);
        QCOMPARE(frame.size(), QSize(qCeil(512 * ratio), qCeil(152 * ratio)));
        const QRgb bg = ToRgb(in.Background);
        const auto device = [ratio](int logical) { return int(std::floor(logical * ratio)); };
        const QRect client(0, 0, device(kClientWidth), device(kClientHeight));

        // The outline lies outside the client rectangle, on logical column CW and row CH.
        QCOMPARE(frame.pixel(qCeil(kClientWidth * ratio), 10), qRgb(0, 0, 0));
        QCOMPARE(frame.pixel(10, qCeil(kClientHeight * ratio)), qRgb(0, 0, 0));

        // Centred as at ratio 1, in logical pixels.
        const QRect plainInk = InkBox(plain, bg);
        const QRect ink = InkBox(frame, bg, client);
        const QRectF logicalInk(
            ink.left() / ratio, ink.top() / ratio, ink.width() / ratio, ink.height() / ratio);
        QVERIFY2(std::abs(logicalInk.left() - plainInk.left()) <= 1.5
                && std::abs(logicalInk.right() - (plainInk.right() + 1)) <= 1.5
                && std::abs(logicalInk.top() - plainInk.top()) <= 1.5
                && std::abs(logicalInk.bottom() - (plainInk.bottom() + 1)) <= 1.5,
            qPrintable(u"ink at %1,%2 %3x%4 (logical), %5,%6 %7x%8 at ratio 1"_s.arg(logicalInk.x())
                           .arg(logicalInk.y())
                           .arg(logicalInk.width())
                           .arg(logicalInk.height())
                           .arg(plainInk.x())
                           .arg(plainInk.y())
                           .arg(plainInk.width())
                           .arg(plainInk.height())));

        // Every character in its colour, in its logical cell.
        const QStringList characters = Characters(in.Text);
        const TLayout layout = Layout(characters, in);
        const std::vector<TCharColor> sequence = BuildColorSequence(
            int(characters.size()), in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType);
        for (int k = 0; k < characters.size(); ++k) {
            const QRgb color = ToRgb(sequence[std::size_t(k)].Color);
            int exact = 0;
            for (int x = qCeil(layout.Left[k] * ratio) + 1; x < device(layout.Left[k] + layout.Width[k]) - 1;
                 ++x)
                for (int y = 0; y < client.height(); ++y) {
                    const QRgb pixel = frame.pixel(x, y);
                    exact += pixel == color;
                    QVERIFY2(Blends(pixel, bg, color),
                        qPrintable(u"character %1 at (%2, %3)"_s.arg(k + 1).arg(x).arg(y)));
                }
            QVERIFY(exact >= 40 * ratio * ratio);
        }

        // The glyphs are drawn at the device's resolution, not stretched: at 200 % the edges do
        // not come in aligned 2 x 2 blocks of one colour.
        if (ratio == 2) {
            int blocks = 0, broken = 0;
            for (int y = ink.top() & ~1; y + 1 <= ink.bottom(); y += 2)
                for (int x = ink.left() & ~1; x + 1 <= ink.right(); x += 2) {
                    const QRgb p = frame.pixel(x, y);
                    if (p == frame.pixel(x + 1, y) && p == frame.pixel(x, y + 1)
                        && p == frame.pixel(x + 1, y + 1))
                        continue;
                    ++blocks;
                    // A block that merely straddles a stretched pixel's edge would still show only
                    // two colours split along one line; count blocks that are not.
                    if (frame.pixel(x, y) != frame.pixel(x + 1, y)
                        || frame.pixel(x, y + 1) != frame.pixel(x + 1, y + 1)
                        || frame.pixel(x, y) != frame.pixel(x, y + 1))
                        ++broken;
                }
            QVERIFY2(
                broken > 50, qPrintable(u"%1 of %2 edge blocks are not whole"_s.arg(broken).arg(blocks)));
        }
    }

    // Resolving the font ahead, as the window does while it is being mapped, leaves the frame
    // exactly as it is. Each frame is composed on a thread of its own, whose fonts start unresolved.
    void preparedFontComposesTheSameFrame_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<qreal>("ratio");
        QFont decorated = Font(14, true, true);
        decorated.setUnderline(true);
        QTest::newRow("design name that falls back") << QFont(u"Arial"_s, 10) << qreal(1);
        QTest::newRow("decorated, scaled screen") << decorated << qreal(2);
    }
    void preparedFontComposesTheSameFrame()
    {
        QFETCH(QFont, font);
        QFETCH(qreal, ratio);
        TPreviewInputs in = DesignInputs(u"Welcome to the Lumiweft. \u00C9t\u00E9"_s, font);
        in.DevicePixelRatio = ratio;
        const auto composeOnItsOwnThread = [&in, &font](bool prepare) {
            QImage frame;
            std::thread([&] {
                if (prepare)
                    PrepareFrameFont(font);
                frame = ComposePreviewFrame(in);
            }).join();
            return frame;
        };
        const QImage unprepared = composeOnItsOwnThread(false);
        const QImage prepared = composeOnItsOwnThread(true);
        QVERIFY(InkBox(unprepared, ToRgb(in.Background), unprepared.rect()).isValid());
        QCOMPARE(prepared, unprepared);
    }

    void decorationsShow_data()
    {
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strikeOut");
        QTest::addColumn<bool>("unbrokenLine");
        QTest::newRow("plain: no line") << false << false << false;
        QTest::newRow("underline runs under the whole line") << true << false << true;
        QTest::newRow("strike-out runs through the whole line") << false << true << true;
    }
    void decorationsShow()
    {
        QFETCH(bool, underline);
        QFETCH(bool, strikeOut);
        QFETCH(bool, unbrokenLine);
        QFont font = Font(20);
        font.setUnderline(underline);
        font.setStrikeOut(strikeOut);
        // Full stops leave every row but the dots' own empty, so a row inked from one end of the
        // line to the other can only be a decoration.
        const TPreviewInputs in = DesignInputs(QString(12, u'.'), font);
        const TLayout layout = Layout(Characters(in.Text), in);
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        const QRgb bg = ToRgb(in.Background);
        bool found = false;
        for (int y = layout.Top; y < layout.Top + layout.Height && !found; ++y) {
            bool inked = true;
            for (int x = layout.Left.front() + 1; x < layout.Right() - 1 && inked; ++x)
                inked = frame.pixel(x, y) != bg;
            found = inked;
        }
        QCOMPARE(found, unbrokenLine);
    }

    void longLineCutOffEvenly_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("120 wide letters") << 120 << 36;
        QTest::newRow("32,767 letters") << 32767 << 20;
    }
    void longLineCutOffEvenly()
    {
        QFETCH(int, length);
        QFETCH(int, pointSize);
        TPreviewInputs in = DesignInputs(QString(length, u'M'), Font(pointSize, true));
        // A run from black to red: the red channel tells roughly which character a pixel is of.
        in.Background = MakeColor(255, 255, 255);
        in.Color1 = MakeColor(0, 0, 0);
        in.Color3 = MakeColor(255, 0, 0);
        const std::vector<TCharColor> sequence
            = BuildColorSequence(length, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType);
        std::map<QRgb, std::pair<int, int>> positions; // colour -> first and last position
        for (const TCharColor &entry : sequence) {
            auto [it, fresh] = positions.try_emplace(ToRgb(entry.Color), entry.Position, entry.Position);
            if (!fresh)
                it->second.second = entry.Position;
        }
        const QImage frame = ComposePreviewFrame(in);
        SaveArtifact(frame);
        int first = length, last = 1;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const auto found = positions.find(frame.pixel(x, y));
                if (found != positions.end()) {
                    first = std::min(first, found->second.first);
                    last = std::max(last, found->second.second);
                }
            }
        const int cutLeft = first - 1;
        const int cutRight = length - last;
        const int slack = 2 + length / 256; // characters that share one colour
        QVERIFY2(cutLeft > 0 && std::abs(cutLeft - cutRight) <= slack,
            qPrintable(u"cut %1 on the left, %2 on the right"_s.arg(cutLeft).arg(cutRight)));
        // Nothing wraps: ink only on the line's own rows, from edge to edge.
        const TLayout layout = Layout(QStringList { u"M"_s }, in);
        const QRect ink = InkBox(frame, ToRgb(in.Background));
        QVERIFY(ink.top() >= layout.Top && ink.bottom() < layout.Top + layout.Height);
        QCOMPARE(ink.left(), 0);
        QCOMPARE(ink.right(), kClientWidth - 1);
    }

    // A line far wider than the frame: what shows is exactly every character drawn on its own in
    // its cell and colour, however many lie off the frame to the left (those are passed over).
    // ASCII, and characters of one code unit measured apart from ASCII's table.
    void longLineAsEveryCharacterOnItsOwn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("piece");
        const QString ascii = u"Wil lim MMW, i.j "_s;
        QTest::newRow("two colour, 3,001") << int(btTwoColor) << 3001 << ascii;
        QTest::newRow("interleaved, 3,000") << int(btInterleaved) << 3000 << ascii;
        QTest::newRow("three colour, 20,001") << int(btThreeColor) << 20001 << ascii;
        QTest::newRow("accents and dashes, 3,001") << int(btTwoColor) << 3001 << u"Wél ñim — MMW, i.j "_s;
        // Æ and Ć share a place among the characters met lately; each must keep its own width.
        QTest::newRow("Æ and Ć in turn, 3,001")
            << int(btTwoColor) << 3001 << u"\u00C6\u0106 i\u00C6\u0106\u0106W "_s;
    }
    void longLineAsEveryCharacterOnItsOwn()
    {
        QFETCH(int, type);
        QFETCH(int, length);
        QFETCH(QString, piece);
        const QString text = piece.repeated(length / piece.size() + 1).left(length);
        TPreviewInputs in = DesignInputs(text, Font(14, false, true));
        in.BlendType = type;
        const QImage frame = ComposePreviewFrame(in);

        TPreviewInputs empty = in;
        empty.Text.clear();
        QImage expected = ComposePreviewFrame(empty);
        const QStringList characters = Characters(text);
        const TLayout layout = Layout(characters, in);
        const std::vector<TCharColor> sequence
            = BuildColorSequence(length, in.Color1, in.Color2, in.Color3, in.Color4, in.BlendType);
        QPainter painter(&expected);
        painter.setFont(in.Font);
        const int reach = 2 * layout.Height;
        for (const TCharColor &entry : sequence) {
            const int k = entry.Position - 1;
            const int left = layout.Left[k];
            if (left + layout.Width[k] + reach <= 0 || left - reach >= kClientWidth)
                continue;
            painter.fillRect(QRect(left, layout.Top, layout.Width[k], layout.Height), ToRgb(in.Background));
            painter.setPen(QColor::fromRgb(ToRgb(entry.Color)));
            painter.drawText(QPoint(left, layout.Baseline), characters[k]);
        }
        painter.end();
        QVERIFY(layout.Left.front() < -1000); // most of the line lies off the frame
        QCOMPARE(frame, expected);
    }
};

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
