// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "preview/selector.h"

#include "preview/qt_color.h"

#include <QPainter>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// Draws the blend-type picture from hand-plotted tables, then colours its discs by flood fill.
// Pictures tells, for each blend type, where discs, arrow runs and fill points lie; BlendIcon
// plots the first two pixel by pixel, and RenderBlendSelector paints that icon into the smaller
// box and hands each fill point to FloodFillBorder. A fill stays inside its disc only because the
// ring that BlendIcon writes has exactly the border colour passed to the fill, so the disc
// pattern, the table and kBlack have to change together.
constexpr int kIconSize = 32;
constexpr int kBoxWidth = 32;
constexpr int kBoxHeight = 22;
constexpr int kIconTop = 5; // icon row 5 is the paint box's top row

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// One disc, row by row of its 10 x 10 square: K black, W white, '.' transparent.
constexpr std::array<const char *, 10> kDisc = {
    "...KKKK...",
    ".KKKKKKKK.",
    ".KKWWWWKK.",
    "KKWWWWWWKK",
    "KKWWWWWWKK",
    "KKWWWWWWKK",
    "KKWWWWWWKK",
    ".KKWWWWKK.",
    ".KKKKKKKK.",
    "...KKKK...",
};

struct TRun {
    int Row, First, Last; // black pixels from column First to Last, both included
};

// Fill points are in box coordinates, discs in icon coordinates. The disc at icon (0, 11) starts
// at box row 11 - 5 = 6, so the point (4, 10) is its column 4, row 4, a white pixel. Moving a disc
// means moving its fill point too.
struct TFillPoint {
    int X, Y; // in the paint box
    int Color; // 1..4
};

struct TPicture {
    std::vector<QPoint> Discs; // top-left corners in the icon
    std::vector<TRun> Arrows;
    std::vector<TFillPoint> Fills;
};

// Indexed by the blend type's value, so the entries have to stay in the order of the enumeration.
// The lowest discs start at icon row 17 and end at row 26, the last row that the box shows.
const std::array<TPicture, 5> &Pictures()
{
    static const std::array<TPicture, 5> pictures = { {
        // btTwoColor: one arrow from left to right.
        { { { 0, 11 }, { 22, 11 } },
            { { 13, 18, 18 }, { 14, 18, 19 }, { 15, 11, 20 }, { 16, 11, 20 }, { 17, 18, 19 },
                { 18, 18, 18 } },
            { { 4, 10, 1 }, { 26, 10, 3 } } },
        // btFanOut: two arrows fanning out from the left disc.
        { { { 0, 11 }, { 22, 5 }, { 22, 17 } },
            { { 8, 17, 17 }, { 9, 17, 20 }, { 10, 16, 20 }, { 11, 13, 19 }, { 12, 11, 15 }, { 12, 18, 18 },
                { 13, 11, 12 }, { 18, 11, 12 }, { 19, 11, 15 }, { 19, 18, 18 }, { 20, 13, 19 },
                { 21, 16, 20 }, { 22, 17, 20 }, { 23, 17, 17 } },
            { { 4, 10, 1 }, { 26, 4, 3 }, { 26, 16, 4 } } },
        // btInterleaved: two parallel arrows from left to right.
        { { { 0, 5 }, { 22, 5 }, { 0, 17 }, { 22, 17 } },
            { { 7, 18, 18 }, { 8, 18, 19 }, { 9, 11, 20 }, { 10, 11, 20 }, { 11, 18, 19 }, { 12, 18, 18 },
                { 19, 18, 18 }, { 20, 18, 19 }, { 21, 11, 20 }, { 22, 11, 20 }, { 23, 18, 19 },
                { 24, 18, 18 } },
            { { 4, 4, 1 }, { 4, 16, 2 }, { 26, 4, 3 }, { 26, 16, 4 } } },
        // btFanIn: two arrows joining into the right disc.
        { { { 0, 5 }, { 0, 17 }, { 22, 11 } },
            { { 9, 11, 12 }, { 10, 11, 15 }, { 10, 18, 18 }, { 11, 13, 19 }, { 12, 16, 20 }, { 13, 17, 20 },
                { 14, 17, 17 }, { 17, 17, 17 }, { 18, 17, 20 }, { 19, 16, 20 }, { 20, 13, 19 },
                { 21, 11, 15 }, { 21, 18, 18 }, { 22, 11, 12 } },
            { { 4, 4, 1 }, { 4, 16, 2 }, { 26, 10, 3 } } },
        // btThreeColor: three discs linked in a row, a bar pointing right below them.
        { { { 0, 11 }, { 11, 11 }, { 22, 11 } },
            { { 15, 10, 10 }, { 15, 21, 21 }, { 16, 10, 10 }, { 16, 21, 21 }, { 22, 3, 28 }, { 23, 3, 28 },
                { 24, 26, 27 }, { 25, 26, 26 } },
            { { 4, 10, 1 }, { 15, 10, 2 }, { 26, 10, 3 } } },
    } };
    return pictures;
}

bool IsBlendType(TBlendType blendType)
{
    return blendType >= btTwoColor && blendType <= btThreeColor;
}

// A new QImage holds uninitialised pixels, so the fill is needed even where a picture is drawn
// over it later.
QImage Transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage BlendIcon(int index)
{
    QImage icon = Transparent(kIconSize, kIconSize);
    if (!IsBlendType(index))
        return icon;
    const TPicture &picture = Pictures()[static_cast<std::size_t>(index)];
    for (const QPoint &corner : picture.Discs)
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column) {
                const char pixel = kDisc[static_cast<std::size_t>(row)][column];
                if (pixel != '.')
                    icon.setPixel(corner.x() + column, corner.y() + row, pixel == 'K' ? kBlack : kWhite);
            }
    // Both ends are drawn, so { 15, 10, 10 } is one pixel: it bridges column 10, between a disc
    // ending at column 9 and one starting at column 11.
    for (const TRun &run : picture.Arrows)
        for (int column = run.First; column <= run.Last; ++column)
            icon.setPixel(column, run.Row, kBlack);
    return icon;
}

void FloodFillBorder(QImage &image, QPoint start, QRgb fill, QRgb border)
{
    if (!image.rect().contains(start))
        return;
    // Converted before any pixel is read or written, because setPixel takes a colour table index,
    // not a colour, on indexed images.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.pixel(start) == border)
        return;
    // Each pixel is painted once: the fill colour may equal what is already there.
    const int width = image.width();
    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height()));
    const auto index = [width](QPoint p) {
        return static_cast<std::size_t>(p.y()) * static_cast<std::size_t>(width)
            + static_cast<std::size_t>(p.x());
    };
    std::vector<QPoint> pending { start };
    seen[index(start)] = true;
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        image.setPixel(p, fill);
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint next = p + step;
            // The bounds test has to come first, as index() and pixel() need a point inside the
            // image. Painted pixels are caught by seen before their colour is read, so filling
            // with the border colour does not stop the fill.
            if (!image.rect().contains(next) || seen[index(next)] || image.pixel(next) == border)
                continue;
            // Marked when queued rather than when painted, so a pixel reached from two neighbours
            // is queued once and pending cannot outgrow the image.
            seen[index(next)] = true;
            pending.push_back(next);
        }
    }
}

QImage RenderBlendSelector(TBlendType blendType, TColor color1, TColor color2, TColor color3, TColor color4)
{
    return RenderBlendSelector(BlendIcon(blendType), blendType, color1, color2, color3, color4);
}

QImage RenderBlendSelector(
    const QImage &picture, TBlendType blendType, TColor color1, TColor color2, TColor color3, TColor color4)
{
    QImage box = Transparent(kBoxWidth, kBoxHeight);
    if (!IsBlendType(blendType))
        return box;
    {
        // The block ends the painter before the fills read and write the box. Drawing at y = -5
        // puts icon rows 5 to 26 on box rows 0 to 21; the rest is clipped.
        QPainter painter(&box);
        painter.drawImage(QPoint(0, -kIconTop), picture);
    }
    const std::array<TColor, 4> colors = { color1, color2, color3, color4 };
    for (const TFillPoint &point : Pictures()[static_cast<std::size_t>(blendType)].Fills)
        FloodFillBorder(
            box, QPoint(point.X, point.Y), ToQRgb(colors[static_cast<std::size_t>(point.Color - 1)]), kBlack);
    return box;
}
