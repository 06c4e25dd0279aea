// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_frame.h"

#include <QWidget>
#include <QWindow>

// Reads a window's frame margins from Qt and subtracts them from outer sizes.
QMargins DrawnFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    // The handle is null until the native window exists.
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

QSize ClientSizeFor(QSize outer, const QMargins &frame)
{
    // Empty margins give back the outer size unchanged.
    return QSize(outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom());
}
