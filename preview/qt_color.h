// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The engine's colours (TColor: red in the low byte, 0x00BBGGRR) as Qt holds them, and back.
// Qt's QRgb has the opposite order (0xAARRGGBB); a colour made here is always opaque, and the
// alpha of a Qt colour is dropped on the way back. Every conversion in the program goes through
// this pair.
#pragma once

#include "gradient/gradient.h"

#include <QColor>
#include <QRgb>

inline QRgb ToQRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

inline TColor FromQRgb(QRgb rgb)
{
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

inline QColor ToQColor(TColor color)
{
    return QColor::fromRgb(ToQRgb(color));
}

inline TColor FromQColor(const QColor &color)
{
    return FromQRgb(color.rgb());
}
