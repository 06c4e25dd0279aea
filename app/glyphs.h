// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pictures of the program: the five toolbar glyphs and the application icon. They are drawn
// as vectors at whatever size and pixel ratio they are asked for, so they stay sharp on screens
// scaled to 150 % or 200 %. Their background is transparent. The icons the program shows them
// through are in app/glyph_icons.h.
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

enum class TGlyph {
    CopyToClipboard, // a clipboard with a ruled sheet and a dog-eared page over its lower right
    AddScheme, // a bright green plus with a black outline
    RemoveScheme, // a red minus with a black outline
    SaveSettings, // a storage unit taking a sheet, with a chequered card and a cable
    Exit, // a round red push-button with a shaded rim and a white cross
};
inline constexpr int GlyphCount = int(TGlyph::Exit) + 1;

// Glyphs are designed on a 20 x 20 grid.
inline constexpr int GlyphDesignSize = 20;

// Draws the glyph scaled into target.
void PaintGlyph(QPainter &painter, TGlyph glyph, const QRectF &target);
// The glyph at size x size device pixels with the given pixel ratio (transparent background).
QImage GlyphImage(TGlyph glyph, int size, qreal devicePixelRatio = 1.0);

// The application icon: woven threads in the colours of a gradient, designed on a 32 x 32 grid.
inline constexpr int ApplicationIconDesignSize = 32;

void PaintApplicationIcon(QPainter &painter, const QRectF &target);
QImage ApplicationIconImage(int size, qreal devicePixelRatio = 1.0);
