// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/glyphs.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace {
using TDraw = std::function<void(QPainter &)>;

// The shared edge colour: OutlinePen builds its pens on it, and the cable in DrawSaveSettings uses
// it directly.
const QColor Outline(0, 0, 0);

// The width is in design units and grows with the painter's scale: 1.0 on the 20 grid is 2 pixels
// wide in a 40 pixel picture. The miter join keeps corners pointed, where QPen's default join
// would bevel them.
QPen OutlinePen(qreal width = 1.0)
{
    QPen pen(Outline, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Painted back to front, so each shape covers part of the ones before it and the order of the
// blocks matters. Most outlines lie on half units: at 20 pixels a 1.0 pen centred on 2.5 fills
// exactly the pixel row from 2 to 3 and stays crisp.
void DrawCopyToClipboard(QPainter &p)
{
    // The board.
    p.setPen(OutlinePen());
    p.setBrush(QColor(176, 120, 56));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 16), 1.5, 1.5);
    // The sheet clipped to it, ruled in teal.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(96, 96, 96), 0.6));
    p.drawRect(QRectF(3, 4.5, 10, 12.5));
    p.setPen(QPen(QColor(0, 128, 128), 1.0));
    // Five rules, at 7.5, 9.5, 11.5, 13.5 and 15.5, all inside the sheet, which ends at 17.
    for (qreal y = 7.5; y < 16; y += 2.0)
        p.drawLine(QPointF(4.2, y), QPointF(11.8, y));
    // The grey clip.
    p.setPen(OutlinePen(0.8));
    p.setBrush(QColor(168, 168, 168));
    QPainterPath clip;
    clip.moveTo(4.5, 5.5);
    clip.lineTo(4.5, 3.5);
    clip.lineTo(6.5, 3.5);
    // The arc begins at the left of its box, (6.5, 2), and a negative sweep runs clockwise over
    // the top to (9.5, 2). arcTo joins the current point to that start with a straight line.
    clip.arcTo(QRectF(6.5, 0.5, 3, 3), 180, -180);
    clip.lineTo(11.5, 3.5);
    clip.lineTo(11.5, 5.5);
    clip.closeSubpath();
    p.drawPath(clip);
    // The dog-eared page over the lower right.
    QPainterPath page;
    page.moveTo(8.5, 8.5);
    page.lineTo(15.5, 8.5);
    page.lineTo(18.5, 11.5);
    page.lineTo(18.5, 19.5);
    page.lineTo(8.5, 19.5);
    page.closeSubpath();
    p.setPen(OutlinePen());
    p.setBrush(Qt::white);
    p.drawPath(page);
    // Left open on purpose of its shape: the fill closes it by itself, while the pen strokes just
    // the two fold lines, as the slanted edge already belongs to the page.
    QPainterPath ear;
    ear.moveTo(15.5, 8.5);
    ear.lineTo(15.5, 11.5);
    ear.lineTo(18.5, 11.5);
    p.setBrush(QColor(208, 208, 208));
    p.drawPath(ear);
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    for (qreal y = 13.5; y < 19; y += 2.0)
        p.drawLine(QPointF(10.5, y), QPointF(16.5, y));
}

void DrawPlus(QPainter &p)
{
    QPainterPath plus;
    plus.moveTo(7.5, 2.5);
    plus.lineTo(12.5, 2.5);
    plus.lineTo(12.5, 7.5);
    plus.lineTo(17.5, 7.5);
    plus.lineTo(17.5, 12.5);
    plus.lineTo(12.5, 12.5);
    plus.lineTo(12.5, 17.5);
    plus.lineTo(7.5, 17.5);
    plus.lineTo(7.5, 12.5);
    plus.lineTo(2.5, 12.5);
    plus.lineTo(2.5, 7.5);
    plus.lineTo(7.5, 7.5);
    plus.closeSubpath();
    p.setPen(OutlinePen());
    p.setBrush(QColor(0, 230, 0));
    p.drawPath(plus);
}

void DrawMinus(QPainter &p)
{
    // The bar has the extent of the horizontal arm of DrawPlus, so the two glyphs match in size.
    p.setPen(OutlinePen());
    p.setBrush(QColor(230, 0, 0));
    p.drawRect(QRectF(2.5, 7.5, 15, 5));
}

void DrawSaveSettings(QPainter &p)
{
    // The storage unit.
    p.setPen(OutlinePen());
    QLinearGradient body(0, 10, 0, 19);
    body.setColorAt(0, QColor(208, 208, 208));
    body.setColorAt(1, QColor(128, 128, 128));
    p.setBrush(body);
    p.drawRect(QRectF(1.5, 10.5, 15, 8));
    p.setPen(QPen(QColor(64, 64, 64), 1.0));
    p.drawLine(QPointF(4, 12.5), QPointF(14, 12.5)); // the slot
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 220, 0));
    p.drawRect(QRectF(3, 15.5, 2.5, 1.5)); // the light
    // The tilted sheet going in.
    p.save();
    // The origin moves to the sheet's pivot before the turn, so the sheet tilts about (8.5, 8) and
    // not about the grid's corner. A negative angle turns counter-clockwise on screen.
    p.translate(8.5, 8);
    p.rotate(-14);
    p.setPen(OutlinePen(0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-3.5, -6, 7, 9.5));
    p.setPen(QPen(QColor(150, 150, 150), 0.7));
    for (qreal y = -4; y < 2; y += 1.8)
        p.drawLine(QPointF(-2.3, y), QPointF(2.3, y));
    // Ends the tilt, since the cable and the card are laid out on the upright grid. It also brings
    // back the light's green brush, hence the explicit NoBrush for the cable, whose open curve
    // would otherwise be filled.
    p.restore();
    // The cable from the card down to the sheet.
    QPainterPath cable;
    cable.moveTo(15.5, 5.5);
    cable.cubicTo(16.5, 9, 14, 8, 11.8, 6.5);
    p.setPen(QPen(Outline, 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    // The chequered card at the upper right.
    const QRectF card(13.5, 0.5, 6, 5);
    const qreal cell = 1.5;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            // Cells with an even sum of row and column are yellow, the others grey. Four columns
            // of 1.5 fill the width of 6.
            p.setBrush((row + column) % 2 ? QColor(160, 160, 160) : QColor(255, 230, 0));
            p.drawRect(QRectF(card.left() + column * cell, card.top() + row * (card.height() / 3), cell,
                card.height() / 3));
        }
    p.setPen(OutlinePen(0.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(card);
}

void DrawExit(QPainter &p)
{
    const QPointF centre(10, 10);
    // The rim, shaded round in orange, pink and dark red.
    QConicalGradient rim(centre, 135);
    // Position 0 lies at the upper left (135 degrees) and positions advance counter-clockwise, so
    // 0.5 is the lower right. The first and last stops share a colour, which leaves no seam where
    // the circle closes.
    rim.setColorAt(0.0, QColor(255, 160, 64));
    rim.setColorAt(0.25, QColor(255, 150, 190));
    rim.setColorAt(0.5, QColor(128, 0, 0));
    rim.setColorAt(0.75, QColor(200, 40, 40));
    rim.setColorAt(1.0, QColor(255, 160, 64));
    p.setPen(OutlinePen(0.8));
    p.setBrush(rim);
    p.drawEllipse(centre, 9.2, 9.2);
    // The button.
    QRadialGradient face(QPointF(8, 8), 8);
    face.setColorAt(0, QColor(255, 70, 70));
    face.setColorAt(1, QColor(190, 0, 0));
    p.setPen(QPen(QColor(110, 0, 0), 0.6));
    p.setBrush(face);
    p.drawEllipse(centre, 6.8, 6.8);
    // The white cross.
    QPen cross(Qt::white, 2.2);
    cross.setCapStyle(Qt::RoundCap);
    p.setPen(cross);
    p.drawLine(QPointF(7, 7), QPointF(13, 13));
    p.drawLine(QPointF(13, 7), QPointF(7, 13));
}

TDraw DrawerOf(TGlyph glyph)
{
    switch (glyph) {
    case TGlyph::CopyToClipboard:
        return DrawCopyToClipboard;
    case TGlyph::AddScheme:
        return DrawPlus;
    case TGlyph::RemoveScheme:
        return DrawMinus;
    case TGlyph::SaveSettings:
        return DrawSaveSettings;
    case TGlyph::Exit:
        return DrawExit;
    }
    // Reached by a value outside the enum, as a cast from int can give. The drawer paints nothing;
    // an empty std::function would throw when called.
    return [](QPainter &) {};
}

// Threads woven on a 32 x 32 grid: four weft bands running through the colours of a gradient,
// over and under three warp threads.
void DrawApplicationIcon(QPainter &p)
{
    p.setPen(QPen(QColor(20, 24, 48), 1.0));
    p.setBrush(QColor(36, 44, 84));
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    const QColor weft[4]
        = { QColor(255, 64, 64), QColor(255, 200, 0), QColor(40, 210, 80), QColor(64, 140, 255) };
    const qreal warpX[3] = { 9, 16, 23 };
    const QColor warp(230, 230, 240);
    for (int band = 0; band < 4; ++band) {
        const qreal y = 5.5 + band * 6.0;
        QLinearGradient shade(0, y, 32, y);
        shade.setColorAt(0, weft[band]);
        // Each band ends in the colour the next one starts with; the modulo takes the last, blue,
        // back to red.
        shade.setColorAt(1, weft[(band + 1) % 4]);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(3, y, 26, 4), 1.5, 1.5);
        // Where the warp passes over this band.
        for (int thread = 0; thread < 3; ++thread)
            if ((band + thread) % 2 == 0) {
                // Even sums pass over: threads 0 and 2 on bands 0 and 2, thread 1 on bands 1 and
                // 3. The others stay hidden under the band.
                p.setBrush(warp);
                p.drawRect(QRectF(warpX[thread] - 1.25, y - 1, 2.5, 6));
            }
    }
    // The warp between the bands.
    p.setBrush(warp);
    for (int thread = 0; thread < 3; ++thread)
        for (int gap = 0; gap < 5; ++gap) {
            // Gap 0 runs from 3 to 5.5, gap 1 from 9.5 to 11.5 and gap 4 from 27.5 to 29. The
            // inner gaps are the 2 units between bands 4 high and 6 apart.
            const qreal top = gap == 0 ? 3.0 : 5.5 + gap * 6.0 - 2.0;
            const qreal bottom = gap == 4 ? 29.0 : 5.5 + gap * 6.0;
            p.drawRect(QRectF(warpX[thread] - 1.25, top, 2.5, bottom - top));
        }
}

// Maps the design grid onto target, each axis by its own factor, so a target that isn't square
// stretches the picture. Drawers change pen and brush freely; the save and restore here keep that
// from the caller's painter.
void PaintScaled(QPainter &painter, const QRectF &target, qreal designSize, const TDraw &draw)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(target.width() / designSize, target.height() / designSize);
    draw(painter);
    painter.restore();
}

QImage Render(int size, qreal devicePixelRatio, qreal designSize, const TDraw &draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintScaled(painter, QRectF(0, 0, size, size), designSize, draw);
    }
    // Set after painting, because a painter on an image with ratio 2 doubles its coordinates: a 40
    // pixel picture would be drawn 80 wide and cut off.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
} // namespace

void PaintGlyph(QPainter &painter, TGlyph glyph, const QRectF &target)
{
    PaintScaled(painter, target, GlyphDesignSize, DrawerOf(glyph));
}

QImage GlyphImage(TGlyph glyph, int size, qreal devicePixelRatio)
{
    return Render(size, devicePixelRatio, GlyphDesignSize, DrawerOf(glyph));
}

void PaintApplicationIcon(QPainter &painter, const QRectF &target)
{
    PaintScaled(painter, target, ApplicationIconDesignSize, DrawApplicationIcon);
}

QImage ApplicationIconImage(int size, qreal devicePixelRatio)
{
    return Render(size, devicePixelRatio, ApplicationIconDesignSize, DrawApplicationIcon);
}
