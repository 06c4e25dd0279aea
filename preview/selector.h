// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The blend-type selector: a 32 x 22 picture of the current blend type, its discs filled with
// the colours that the type takes from each place.
#pragma once

#include "gradient/gradient.h"

#include <QImage>
#include <QPoint>
#include <QRgb>

// The picture of blend type 0..4 (Icon1..Icon5) as a 32 x 32 ARGB32 image: discs (a white inside
// closed by a black ring two pixels thick) joined by black arrows; every other pixel is
// transparent. Any other index gives a fully transparent image.
QImage BlendIcon(int index);

// Border-mode flood fill: every pixel 4-connected to start whose colour is not `border` becomes
// `fill`; the fill stops at pixels of the border colour and at the image's edges. Colours are
// compared whole (alpha included), as pixel() reports them. A start outside the image or on a
// pixel of the border colour changes nothing. Any fill colour works, the border colour and the
// colour already there included. Images that are not 32-bit are converted to ARGB32 first.
void FloodFillBorder(QImage &image, QPoint start, QRgb fill, QRgb border);

// The selector as drawn into the 32 x 22 paint box: the icon at (0, -5), then each disc filled
// from its fill point in order, with black as the border colour. Transparent where the toolbar's
// background shows; fully transparent for a blend type outside 0..4.
QImage RenderBlendSelector(TBlendType blendType, TColor color1, TColor color2, TColor color3, TColor color4);

// The same with the picture given: the icon that the form holds for blendType (its BlendIcon).
QImage RenderBlendSelector(
    const QImage &picture, TBlendType blendType, TColor color1, TColor color2, TColor color3, TColor color4);
