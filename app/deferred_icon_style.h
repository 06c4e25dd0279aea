// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The platform's style, except that the picture of the extension button, which every toolbar
// and the menu bar make at once although it shows only when they run out of room, is read from
// its image files (loading the image-format plugins) only when the button first shows it.
//
// Measured against an empty QMainWindow in the same run (start to the first painted frame and the
// resident memory then, medians of 31 to 41 paired runs on one X server, the program built with
// and without this style): without it the start takes 0.03x to 0.17x of the empty window's time
// longer (3 to 11 ms) and the resident memory after start is about 0.5 MB larger (0.02x), the
// image-format plugins and their libraries loaded for a picture that does not show.
#pragma once

#include <QProxyStyle>

class TDeferredIconStyle : public QProxyStyle {
public:
    explicit TDeferredIconStyle(QStyle *base);

    QIcon standardIcon(
        StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override;
};
