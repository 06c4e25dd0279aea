// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pictures the first frame shows, drawn at build time by lumiweft-make-picture-tables with
// the program's own drawing code (app/glyphs.cpp) and compiled in as pixel tables: the five
// glyphs at the toolbar's 20 x 20 and the application icon in the two sizes the window manager
// is handed (16 x 16 and 32 x 32), each at pixel ratios 1 and 2. With them the start draws no
// vectors at all, which keeps the painter's path filling, stroking and gradient code (and what
// it pulls in) out of memory until some other size is asked for. The build writes the tables
// again whenever the drawing changes.
#pragma once

#include <QRgb>
#include <span>

struct TPictureTable {
    int Picture; // a TGlyph, or ApplicationIconPicture
    int Side; // width and height in device pixels
    const QRgb *Pixels; // Side x Side premultiplied ARGB32 pixels, row by row
};

inline constexpr int ApplicationIconPicture = -1;

// Every table, those of pixel ratio 1 first (they lie together, in few pages of memory).
std::span<const TPictureTable> PictureTables();
