// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The blend-type selector as the user sees it: the five pictures pixel for pixel, the discs
// filled in order, and the border-mode flood fill they rest on.
#include "preview/selector.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The selector pictures, row by row of the 32 x 22 paint box: '.' transparent (the toolbar shows),
// 'K' black, '1'..'4' the inside of a disc filled with Color 1..4.
const QStringList kTwoColor = {
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"...KKKK..................KKKK..."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u".KK1111KK.........K....KK3333KK."_s,
    u"KK111111KK........KK..KK333333KK"_s,
    u"KK111111KK.KKKKKKKKKK.KK333333KK"_s,
    u"KK111111KK.KKKKKKKKKK.KK333333KK"_s,
    u"KK111111KK........KK..KK333333KK"_s,
    u".KK1111KK.........K....KK3333KK."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u"...KKKK..................KKKK..."_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
};

// Color 1 sits alone on the left in rows 6 to 15, with Color 3 above and Color 4 below on the
// right. No '2' appears, so the value of Color 2 must not show in this picture.
const QStringList kFanOut = {
    u".........................KKKK..."_s,
    u".......................KKKKKKKK."_s,
    u".......................KK3333KK."_s,
    u".................K....KK333333KK"_s,
    u".................KKKK.KK333333KK"_s,
    u"................KKKKK.KK333333KK"_s,
    u"...KKKK......KKKKKKK..KK333333KK"_s,
    u".KKKKKKKK..KKKKK..K....KK3333KK."_s,
    u".KK1111KK..KK..........KKKKKKKK."_s,
    u"KK111111KK...............KKKK..."_s,
    u"KK111111KK......................"_s,
    u"KK111111KK......................"_s,
    u"KK111111KK...............KKKK..."_s,
    u".KK1111KK..KK..........KKKKKKKK."_s,
    u".KKKKKKKK..KKKKK..K....KK4444KK."_s,
    u"...KKKK......KKKKKKK..KK444444KK"_s,
    u"................KKKKK.KK444444KK"_s,
    u".................KKKK.KK444444KK"_s,
    u".................K....KK444444KK"_s,
    u".......................KK4444KK."_s,
    u".......................KKKKKKKK."_s,
    u".........................KKKK..."_s,
};

// The left discs take Colors 1 and 2 and the right ones Colors 3 and 4, top before bottom. This is
// the one picture with all four digits, so it is the one that shows a mix-up between any two
// colours.
const QStringList kInterleaved = {
    u"...KKKK..................KKKK..."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u".KK1111KK.........K....KK3333KK."_s,
    u"KK111111KK........KK..KK333333KK"_s,
    u"KK111111KK.KKKKKKKKKK.KK333333KK"_s,
    u"KK111111KK.KKKKKKKKKK.KK333333KK"_s,
    u"KK111111KK........KK..KK333333KK"_s,
    u".KK1111KK.........K....KK3333KK."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u"...KKKK..................KKKK..."_s,
    u"................................"_s,
    u"................................"_s,
    u"...KKKK..................KKKK..."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u".KK2222KK.........K....KK4444KK."_s,
    u"KK222222KK........KK..KK444444KK"_s,
    u"KK222222KK.KKKKKKKKKK.KK444444KK"_s,
    u"KK222222KK.KKKKKKKKKK.KK444444KK"_s,
    u"KK222222KK........KK..KK444444KK"_s,
    u".KK2222KK.........K....KK4444KK."_s,
    u".KKKKKKKK..............KKKKKKKK."_s,
    u"...KKKK..................KKKK..."_s,
};

// Here the single disc is on the right, in rows 6 to 15, and takes Color 3. Color 4 has no disc
// and must leave no trace.
const QStringList kFanIn = {
    u"...KKKK........................."_s,
    u".KKKKKKKK......................."_s,
    u".KK1111KK......................."_s,
    u"KK111111KK......................"_s,
    u"KK111111KK.KK..................."_s,
    u"KK111111KK.KKKKK..K............."_s,
    u"KK111111KK...KKKKKKK.....KKKK..."_s,
    u".KK1111KK.......KKKKK..KKKKKKKK."_s,
    u".KKKKKKKK........KKKK..KK3333KK."_s,
    u"...KKKK..........K....KK333333KK"_s,
    u"......................KK333333KK"_s,
    u"......................KK333333KK"_s,
    u"...KKKK..........K....KK333333KK"_s,
    u".KKKKKKKK........KKKK..KK3333KK."_s,
    u".KK2222KK.......KKKKK..KKKKKKKK."_s,
    u"KK222222KK...KKKKKKK.....KKKK..."_s,
    u"KK222222KK.KKKKK..K............."_s,
    u"KK222222KK.KK..................."_s,
    u"KK222222KK......................"_s,
    u".KK2222KK......................."_s,
    u".KKKKKKKK......................."_s,
    u"...KKKK........................."_s,
};

// In rows 10 and 11 black bridges at columns 10 and 21 join the three rings, while the insides
// stay apart. A fill of one disc must therefore stop at its ring and not run along the bridges.
const QStringList kThreeColor = {
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"................................"_s,
    u"...KKKK.......KKKK.......KKKK..."_s,
    u".KKKKKKKK...KKKKKKKK...KKKKKKKK."_s,
    u".KK1111KK...KK2222KK...KK3333KK."_s,
    u"KK111111KK.KK222222KK.KK333333KK"_s,
    u"KK111111KKKKK222222KKKKK333333KK"_s,
    u"KK111111KKKKK222222KKKKK333333KK"_s,
    u"KK111111KK.KK222222KK.KK333333KK"_s,
    u".KK1111KK...KK2222KK...KK3333KK."_s,
    u".KKKKKKKK...KKKKKKKK...KKKKKKKK."_s,
    u"...KKKK.......KKKK.......KKKK..."_s,
    u"................................"_s,
    u"...KKKKKKKKKKKKKKKKKKKKKKKKKK..."_s,
    u"...KKKKKKKKKKKKKKKKKKKKKKKKKK..."_s,
    u"..........................KK...."_s,
    u"..........................K....."_s,
    u"................................"_s,
};

// Opaque black is both the letter 'K' in the pictures and the border handed to FloodFillBorder.
// The alpha byte counts, because pixels are compared as whole 32-bit values.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Only the three channels are carried over and qRgb sets alpha to 255, so an expected disc colour
// is opaque whatever the top byte of the TColor holds.
QRgb ToRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

using TPalette = QMap<QChar, QRgb>;

// Each letter here has a different value, so art drawn with this palette alone reads back
// unchanged. '.' matches only a pixel with all four channels zero; a transparent pixel with
// leftover colour would read as '?'.
TPalette BasePalette()
{
    return { { u'.', 0u }, { u'K', kBlack }, { u'W', kWhite }, { u'R', qRgb(255, 0, 0) },
        { u'G', qRgb(0, 255, 0) }, { u'B', qRgb(0, 0, 255) } };
}

// Adds the digits '1' to '4' for the given colours, so the list needs at least four entries. A
// digit may share its value with a letter or another digit: with Color 1 black, '1' and 'K' are
// the same pixel value, which is why expected art goes through Normalized.
TPalette SelectorPalette(const QList<TColor> &colors)
{
    TPalette palette = BasePalette();
    for (int i = 0; i < 4; ++i)
        palette.insert(QChar(u'1' + i), ToRgb(colors[i]));
    return palette;
}

// Rows must be non-empty in number and equally long, since the first one sets the width. A letter
// missing from the palette becomes 0x12345678, which is not opaque and so matches no palette
// entry; it reads back as '?' instead of passing for a real colour.
QImage FromArt(const QStringList &rows, const TPalette &palette)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, palette.value(rows[y][x], 0x12345678));
    return image;
}

// The picture back as art, each pixel as the first letter of the palette with its colour ('?'
// for a colour not in the palette), so that a failure shows where the pictures differ.
QStringList ToArt(const QImage &image, const TPalette &palette)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        // QMap keeps its keys sorted, so when several letters share a colour the lowest character
        // wins, and digits come before capitals. Black reads as '1' rather than 'K' when Color 1
        // is black.
        for (int x = 0; x < image.width(); ++x)
            row += palette.key(image.pixel(x, y), u'?');
        rows << row;
    }
    return rows;
}

// Sends the art through an image and back so that shared colours get the same letter as in ToArt
// of the real picture. With Color 1 black, "KK1111KK" becomes "11111111" on both sides; without
// this step the comparison would fail on spelling alone.
QStringList Normalized(const QStringList &art, const TPalette &palette)
{
    return ToArt(FromArt(art, palette), palette);
}

// The four colours differ from each other and from black and white, so a swapped or unfilled disc
// changes the art. Red equals 'R' and blue equals 'B' in the base palette, but the digits win the
// lookup.
const QList<TColor> kDistinct
    = { MakeColor(255, 0, 0), MakeColor(0, 160, 0), MakeColor(0, 0, 255), MakeColor(200, 120, 30) };

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The values in a row must follow the order and exact types of the addColumn
// calls, and QFETCH finds them by column name.
class TestSelector : public QObject {
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<int>("blendType");
        QTest::addColumn<QList<TColor>>("colors");
        QTest::addColumn<QStringList>("art");
        QTest::newRow("two colour: Color 1 to Color 3") << int(btTwoColor) << kDistinct << kTwoColor;
        QTest::newRow("fan out: Color 1 to Color 3 and Color 4") << int(btFanOut) << kDistinct << kFanOut;
        QTest::newRow("interleaved: two parallel pairs") << int(btInterleaved) << kDistinct << kInterleaved;
        QTest::newRow("fan in: Color 1 and Color 2 into Color 3") << int(btFanIn) << kDistinct << kFanIn;
        QTest::newRow("three colour: Color 1, 2, 3 in a row")
            << int(btThreeColor) << kDistinct << kThreeColor;
        // Color 1 equals the border colour, so its disc becomes solid black. Color 4 is one step
        // away from black in each channel and must still count as a fill, not as border.
        const QList<TColor> blackFirst
            = { 0, MakeColor(0, 160, 0), MakeColor(0, 0, 255), MakeColor(1, 1, 1) };
        QTest::newRow("black merges with the ring, the next discs still fill")
            << int(btInterleaved) << blackFirst << kInterleaved;
        QTest::newRow("three colour, black in the middle")
            << int(btThreeColor) << QList<TColor> { MakeColor(9, 9, 9), 0, 0xFFFFFF, 0 } << kThreeColor;
        // All four digits now mean white, so every inside normalizes to '1' and only the rings and
        // arrows set the shapes apart.
        const QList<TColor> white = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF };
        QTest::newRow("white looks unfilled") << int(btFanIn) << white << kFanIn;
        QTest::newRow("the top byte of a colour is ignored")
            << int(btFanOut) << QList<TColor> { 0xFF0000FF, 0, 0x7F00FF00, 0x01FF0000 } << kFanOut;
    }
    void pictures()
    {
        QFETCH(int, blendType);
        QFETCH(QList<TColor>, colors);
        QFETCH(QStringList, art);
        const TPalette palette = SelectorPalette(colors);
        const QImage box = RenderBlendSelector(blendType, colors[0], colors[1], colors[2], colors[3]);
        // A failed QCOMPARE leaves the test function at once, so a wrong size is reported as such
        // before the art is compared.
        QCOMPARE(box.size(), QSize(32, 22));
        QCOMPARE(ToArt(box, palette), Normalized(art, palette));
    }

    void icons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("art");
        QTest::newRow("Icon1") << 0 << kTwoColor;
        QTest::newRow("Icon2") << 1 << kFanOut;
        QTest::newRow("Icon3") << 2 << kInterleaved;
        QTest::newRow("Icon4") << 3 << kFanIn;
        QTest::newRow("Icon5") << 4 << kThreeColor;
    }
    void icons()
    {
        QFETCH(int, index);
        QFETCH(QStringList, art);
        // The unfilled icon: white insides, and rows 0-4 and 27-31, which the box never shows,
        // transparent.
        QStringList expected(5, QString(32, u'.'));
        // The row is taken by value because replace changes the string in place. Five blank rows,
        // 22 art rows and five more blank rows make the 32 of the icon, so box row 0 is icon row
        // 5.
        for (QString row : art)
            expected << row.replace(u'1', u'W').replace(u'2', u'W').replace(u'3', u'W').replace(u'4', u'W');
        expected << QStringList(5, QString(32, u'.'));
        const QImage icon = BlendIcon(index);
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(ToArt(icon, BasePalette()), expected);
    }

    // -1 and 5 lie just outside the icon indices 0 to 4, and the two limits of int would expose
    // arithmetic done on the value before its range is checked.
    void outOfRangeDrawsNothing_data()
    {
        QTest::addColumn<int>("blendType");
        QTest::newRow("-1") << -1;
        QTest::newRow("5") << 5;
        QTest::newRow("100") << 100;
        QTest::newRow("lowest") << std::numeric_limits<int>::min();
        QTest::newRow("highest") << std::numeric_limits<int>::max();
    }
    void outOfRangeDrawsNothing()
    {
        QFETCH(int, blendType);
        const QImage box = RenderBlendSelector(blendType, 0xFF, 0xFF00, 0xFF0000, 0xFFFFFF);
        QCOMPARE(box.size(), QSize(32, 22));
        // A QImage made from a size starts with undefined pixels, so it must be filled before use.
        // Equality also covers the format, which makes ARGB32 part of what is expected.
        QImage transparent(32, 22, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        QCOMPARE(box, transparent);
        QImage noIcon(32, 32, QImage::Format_ARGB32);
        noIcon.fill(Qt::transparent);
        QCOMPARE(BlendIcon(blendType), noIcon);
    }

    void floodFill_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<QStringList>("after");
        // The inside spans columns 1 to 3 and rows 2 to 4. Its corner pixel (3, 4) touches the
        // white pixel (4, 5) only diagonally, as (4, 4) and (3, 5) are black, so a fill that moved
        // diagonally would leak out there.
        const QStringList ring
            = { u"W....."_s, u"KKKKK."_s, u"KWWWK."_s, u"KWWWK."_s, u"KWWWKK"_s, u"KKKKWW"_s };
        QTest::newRow("stops at the border; a corner-only gap does not leak")
            << ring << QPoint(2, 3) << QChar(u'B')
            << QStringList { u"W....."_s, u"KKKKK."_s, u"KBBBK."_s, u"KBBBK."_s, u"KBBBKK"_s, u"KKKKWW"_s };
        QTest::newRow("every other colour is painted, transparent too, up to the edges")
            << QStringList { u"RG.W"_s, u"GKRK"_s, u"WRGK"_s } << QPoint(0, 0) << QChar(u'B')
            << QStringList { u"BBBB"_s, u"BKBK"_s, u"BBBK"_s };
        // Painting leaves the pixels as they were, so a fill that recognised visited pixels only
        // by a changed colour would never finish.
        QTest::newRow("fill with the colour already there") << ring << QPoint(1, 2) << QChar(u'W') << ring;
        // Each painted pixel turns into border at once, yet all nine inside pixels must still be
        // reached from the corner (3, 4).
        QTest::newRow("fill with the border colour")
            << ring << QPoint(3, 4) << QChar(u'K')
            << QStringList { u"W....."_s, u"KKKKK."_s, u"KKKKK."_s, u"KKKKK."_s, u"KKKKKK"_s, u"KKKKWW"_s };
        QTest::newRow("start on the border changes nothing") << ring << QPoint(0, 1) << QChar(u'B') << ring;
        QTest::newRow("start left of the image changes nothing")
            << ring << QPoint(-1, 2) << QChar(u'B') << ring;
        // The ring has rows 0 to 5, so y = 6 is the first one past the end.
        QTest::newRow("start below the image changes nothing") << ring << QPoint(2, 6) << QChar(u'B') << ring;
    }
    void floodFill()
    {
        QFETCH(QStringList, before);
        QFETCH(QPoint, start);
        QFETCH(QChar, fill);
        QFETCH(QStringList, after);
        const TPalette palette = BasePalette();
        QImage image = FromArt(before, palette);
        // The image is changed in place. The base palette has no shared colours, so the result is
        // compared with the art directly, without Normalized.
        FloodFillBorder(image, start, palette.value(fill), kBlack);
        QCOMPARE(ToArt(image, palette), after);
    }

    void floodFillOnAnImageWithoutAlpha()
    {
        // The preview's own format: pixels read back opaque, so black is the border as it is.
        QImage image = FromArt({ u"WKW"_s, u"WKW"_s }, BasePalette()).convertToFormat(QImage::Format_RGB32);
        // The black middle column separates the two white ones, so only the left column turns red.
        FloodFillBorder(image, QPoint(0, 0), qRgb(255, 0, 0), kBlack);
        QCOMPARE(ToArt(image, BasePalette()), (QStringList { u"RKW"_s, u"RKW"_s }));
    }
};

// QImage works without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestSelector)
#include "tst_selector.moc"
