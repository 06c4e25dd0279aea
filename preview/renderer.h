// The preview: the text in its colours, centred between the docks, composed off-screen.
#pragma once

#include "gradient/gradient.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

struct TPreviewInputs {
    QString Text;
    TColor Background = 0;
    TColor Color1 = 0, Color2 = 0, Color3 = 0, Color4 = 0;
    TBlendType BlendType = btTwoColor;
    QFont Font; // name, size in points, style (underline and strike-out show too)
    int ClientWidth = 0, ClientHeight = 0; // CW x CH, the window below the menu bar
    int OuterWidth = 0, OuterHeight = 0; // the frame's outer size; the bitmap's size
    int TopDockHeight = 0, BottomDockHeight = 0;
};

// The start point of the line: x = CW/2 - TW/2, y = CH/2 + top/2 - TH/2 - bottom/2, each term
// divided separately and truncated toward zero.
QPoint PreviewStartPoint(int clientWidth, int clientHeight, int textWidth, int textHeight, int topDockHeight,
    int bottomDockHeight);

// Composes one whole frame: an image of the outer size whose client rectangle (0, 0)-(CW, CH)
// holds the background and every character in its own colour, drawn in opaque cells. The
// caller copies the client rectangle to the window in one step.
QImage ComposePreviewFrame(const TPreviewInputs &inputs);
