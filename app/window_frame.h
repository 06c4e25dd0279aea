// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The frame a window manager draws around a top-level window. The program's windows keep outer
// sizes (frame included), while Qt sizes a window's client area: the client size is the outer
// size less the frame. A window manager frames a window only once it is mapped, and tells its
// frame some moments later; until then the frame is not known.
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// The frame around `window` as the window manager has drawn it; empty while it is not known
// (the window hidden, not yet framed, or never framed).
QMargins DrawnFrame(const QWidget &window);

// The client size that, with `frame` around it, makes `outer`.
QSize ClientSizeFor(QSize outer, const QMargins &frame);
