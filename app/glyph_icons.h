// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The glyphs and the application icon as icons: each renders itself for every size, pixel ratio
// and mode it is asked for, from the pixel tables made at build time where there is one for the
// size (app/picture_tables.h) and drawn as vectors otherwise; the pixels are the same either way.
#pragma once

#include "app/glyphs.h"

#include <QIcon>

QIcon GlyphIcon(TGlyph glyph);
// Offered in 16 x 16 and 32 x 32 and drawn in any other size on demand.
QIcon ApplicationIcon();
