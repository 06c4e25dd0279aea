// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's placement: its outer size kept in step with the frame the window manager
// draws, its size limits, and the Left, Top, Width and Height that the settings store.
#include "app/main_form.h"

#include "app/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {
constexpr QSize DesignSize(512, 152);
constexpr QPoint DesignPosition(206, 213);

// Whatever the store holds, the window's place stays within what the window system can hold
// (X keeps positions in 16 bits) and its size within Qt's limit, so that no sum of a place
// and a size overflows.
int PlaceInRange(int value)
{
    return std::clamp(value, -32768, 32767);
}

int SizeInRange(int value)
{
    return std::clamp(value, 0, QWIDGETSIZE_MAX);
}
} // namespace

void TfmMain::PlaceAsDesigned()
{
    // A Wayland client can neither place its window nor read where the compositor put it (pos()
    // stays 0, 0): there the position is only carried from loading to saving.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        FKeptPosition = DesignPosition;
    else
        move(DesignPosition);
    FOuterSize = DesignSize;
    ApplyOuterSize();
    WMGetMinMaxInfo();
}

// The frame around the window as the window manager has drawn it; while it is not known (before
// the window is first framed, or while it is unmapped) the last one known.
QMargins TfmMain::FrameMargins() const
{
    const QMargins frame = DrawnFrame(*this);
    return frame.isNull() ? FAppliedMargins : frame;
}

// The outer size wanted, applied through the client size with the frame as it is now known.
void TfmMain::ApplyOuterSize()
{
    const QMargins frame = FrameMargins();
    FAppliedMargins = frame;
    resize(ClientSizeFor(FOuterSize, frame));
}

// The window manager frames the window only once it is on screen. The first time the frame is
// known, the client size is adjusted so that the outer size is the one asked for; later changes
// of the frame (maximizing takes the borders away) are only taken note of.
void TfmMain::FollowFrame()
{
    const QMargins frame = FrameMargins();
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        FFillingMargins = frame;
    if (frame == FAppliedMargins)
        return;
    if (!FFrameKnown && windowState() == Qt::WindowNoState) {
        FFrameKnown = true;
        FOuterSize = size().grownBy(FAppliedMargins);
        FAppliedMargins = frame;
        FNormalMargins = frame;
        WMGetMinMaxInfo();
        ApplyOuterSize();
        return;
    }
    FAppliedMargins = frame;
    // Limits changed while maximized would make the window manager forget the size to restore.
    if (windowState() != Qt::WindowNoState)
        return;
    // Out of maximizing, the frame reported may for a moment still be the maximized one.
    if (!FLeavingMaximized || frame != FFillingMargins)
        FNormalMargins = frame;
    WMGetMinMaxInfo();
}

int TfmMain::Left() const
{
    return FKeptPosition ? FKeptPosition->x() : pos().x();
}

int TfmMain::Top() const
{
    return FKeptPosition ? FKeptPosition->y() : pos().y();
}

int TfmMain::Width() const
{
    return size().grownBy(FAppliedMargins).width();
}

int TfmMain::Height() const
{
    return size().grownBy(FAppliedMargins).height();
}

void TfmMain::SetLeft(int value)
{
    if (FKeptPosition)
        FKeptPosition->setX(PlaceInRange(value));
    else
        move(PlaceInRange(value), pos().y());
}

void TfmMain::SetTop(int value)
{
    if (FKeptPosition)
        FKeptPosition->setY(PlaceInRange(value));
    else
        move(pos().x(), PlaceInRange(value));
}

void TfmMain::SetWidth(int value)
{
    FOuterSize = QSize(SizeInRange(value), Height());
    ApplyOuterSize();
}

void TfmMain::SetHeight(int value)
{
    FOuterSize = QSize(Width(), SizeInRange(value));
    ApplyOuterSize();
}

int TfmMain::ClientWidth() const
{
    return width();
}

int TfmMain::ClientHeight() const
{
    const QWidget *menu = menuWidget();
    return height() - (menu && menu->isVisible() ? menu->geometry().bottom() + 1 : 0);
}

// Not smaller than the design size, not larger than the screen; both are outer sizes.
void TfmMain::WMGetMinMaxInfo()
{
    const QMargins frame = FLeavingMaximized ? FNormalMargins : FrameMargins();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Maximized, the window takes the work area the window manager gives it, in the frame it
    // gives a maximized window (often without borders): a limit worked out from the frame of a
    // window that is not maximized would leave strips of the screen uncovered. The minimum stays
    // as it was (a change of it makes the window manager take the window out of maximizing).
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    setMinimumSize(DesignSize - frameSize);
    const QScreen *display = screen();
    if (!display)
        return;
    const QSize limit = display->geometry().size() - frameSize;
    // Just out of maximizing, the window manager's own restore of the size may still be on its
    // way; a limit applied now would shrink the window to it and replace the size restored.
    if (FLeavingMaximized) {
        if (width() > limit.width() || height() > limit.height())
            return;
        FLeavingMaximized = false;
    }
    setMaximumSize(limit);
}

bool TfmMain::event(QEvent *event)
{
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Resize:
        FollowFrame();
        if (FLeavingMaximized)
            WMGetMinMaxInfo(); // the restored size may have come: the limit can follow
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WindowActivate:
        FollowFrame();
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        constexpr Qt::WindowStates filling = Qt::WindowMaximized | Qt::WindowFullScreen;
        FLeavingMaximized = (before & filling) && !(windowState() & filling);
        FollowFrame();
        WMGetMinMaxInfo();
        break;
    }
    case QEvent::ScreenChangeInternal:
        WMGetMinMaxInfo();
        break;
    default:
        break;
    }
    return result;
}
