// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preview: the text in its colours, centred between the docks, composed off-screen.
//
// One call composes one whole frame from its inputs; nothing is kept from one frame to the next.
// Characters are user-perceived characters (CharacterBounds); each gets the colour of its entry in
// the colour sequence and is drawn in an opaque cell, its advance width by the font's height,
// filled with the background first, so a glyph that leans past its cell (italics) is covered by
// the next character's cell. Underline and strike-out are drawn with every character.
//
// Geometry, in logical pixels (device-independent, 96 per inch). On a scaled screen the frame holds
// DevicePixelRatio device pixels per logical pixel and carries that ratio, so the glyphs are drawn
// at the screen's own resolution while every cell, the start point and the centring stay exactly
// as at ratio 1. At ratio 1 the frame is the plain RGB32 image of the outer size.
//
//   TW, the width of the line: the sum of the widths of its characters, each measured on its own
//       in the font (the line as drawn, character after character, so the line is centred
//       exactly; kerning between characters plays no part, as every character is drawn alone);
//   TH, the height of the font's character cell, the same for every non-empty text (0 for the
//       empty text, which draws nothing);
//   the line starts at PreviewStartPoint and every character starts where the previous one's
//       width ends, on the same y.
//
// Right-to-left and joined text (NeedsBidiLayout) is laid out otherwise, as a browser shows the
// copied elements: the whole line is shaped at once in one colour (Qt's text layout, so Arabic
// letters join across the colour changes), the characters stand in ICU's visual order for a
// left-to-right paragraph, and each character's own glyphs are drawn in its colour, in a cell
// as wide as its glyphs' advances (fractional; TW is their sum, rounded). A glyph shared by
// several characters (a ligature) is split between them in equal parts. The cells are not filled
// first, as joined glyphs reach into their neighbours; decorations and marks cover each cell.
#pragma once

#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

struct TPreviewInputs {
    QString Text;
    TColor Background = 0;
    TColor Color1 = 0, Color2 = 0, Color3 = 0, Color4 = 0;
    TBlendType BlendType = btTwoColor;
    QFont Font; // name, size in points, style (underline and strike-out show too)
    int ClientWidth = 0, ClientHeight = 0; // CW x CH, the window below the menu bar
    int OuterWidth = 0, OuterHeight = 0; // the frame's outer size; the bitmap's size
    int TopDockHeight = 0, BottomDockHeight = 0;
    qreal DevicePixelRatio = 1; // device pixels per logical pixel of the screen shown on (> 0)
    TBlendSpace Space = TBlendSpace::Srgb; // the space the colour sequence is blended in
    // Characters whose contrast against the background lies below MarkBelow get a bar under
    // their cell (in black or white, whichever stands out more from the background); 0 marks none.
    double MarkBelow = 0;
    // The whole frame as seen with this colour-vision deficiency (SimulateColorVision per pixel).
    TColorVision Vision = TColorVision::Normal;
    // The caller's split of Text into characters (CharacterBounds) and its colour sequence for them
    // (BuildColorSequence with the colours, type and space above), when it has them already;
    // otherwise the renderer makes its own.
    const std::vector<qsizetype> *Bounds = nullptr;
    const std::vector<TCharColor> *Sequence = nullptr;
};

// The start point of the line: x = CW/2 - TW/2, y = CH/2 + top/2 - TH/2 - bottom/2, each term
// divided separately and truncated toward zero (so CW 4, TW 1 gives x 2, not 1). Client 504 x 106,
// docks 52 and 9, text 100 x 16 give (202, 67).
QPoint PreviewStartPoint(int clientWidth, int clientHeight, int textWidth, int textHeight, int topDockHeight,
    int bottomDockHeight);

// Composes one whole frame: an RGB32 image of the outer size (at least the client size; in device
// pixels, the logical size times the ratio rounded up, with that ratio set on the image) whose
// logical client rectangle (0, 0)-(CW, CH) holds the background and every character in its own colour.
// The 1-pixel black outline of the background rectangle lies outside the client rectangle, on
// column CW and row CH. The caller copies the client rectangle to the window in one step.
// Characters whose cells lie wholly outside the client rectangle are not drawn, but still take
// their place in the line. Texts of any length are accepted; widths add up in 64 bits.
QImage ComposePreviewFrame(const TPreviewInputs &inputs);

// Resolves the font as ComposePreviewFrame resolves it for a frame (its face, its size, its
// fallbacks), so that a later frame of the same thread finds it resolved. Changes nothing that a
// frame shows; for a caller that has a moment to spare before its first frame.
void PrepareFrameFont(const QFont &font);

// Every pixel of image (RGB32) as seen with the colour-vision deficiency; Normal leaves it alone.
void SimulateColorVision(QImage &image, TColorVision vision);
