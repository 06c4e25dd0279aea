// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Stand-ins for the toolbar pack's pieces and the small design controls: docks, toolbars,
// flat glyph buttons, separators, swatches, the scheme box, the paint box and the preview area.
#pragma once

#include "gradient/gradient.h"

#include <QComboBox>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QMainWindow;

// A toolbar area of the main window. Height() is what the area takes now, read off the geometry
// of the central area (the band between the docks).
class TDock97 {
public:
    TDock97(QMainWindow *window, Qt::ToolBarArea area)
        : FWindow(window)
        , FArea(area)
    { }
    int Height() const;
    Qt::ToolBarArea Area() const { return FArea; }

private:
    QMainWindow *FWindow;
    Qt::ToolBarArea FArea;
};

// A movable, floatable toolbar. Floating, it is a small tool window of its own whose title is its
// caption, with no frame from the window manager and so no close button. DockChanged is raised once the
// layout has settled after a move to another area or between an area and floating, never for a move within
// one area.
//
// A toolbar is never closed: a close request on its floating window (Alt+F4, a window manager's
// close command) docks it back where it was last docked, in its row and beside the toolbars it
// sat beside, so that its controls can never be lost.
class TToolbar97 : public QToolBar {
    Q_OBJECT
public:
    // parent is the main window whose areas the toolbar may take.
    TToolbar97(const QString &caption, QMainWindow *parent);
    // Takes the toolbar's present place as the one later changes are measured against.
    void RecordPlace();
    // Where the toolbar is now: its area, or Qt::NoToolBarArea while it floats.
    Qt::ToolBarArea Place() const;
    // True while the user drags the toolbar about (it is unplugged, following the mouse).
    bool BeingDragged() const;
    // Puts a floating toolbar back in the place it was last docked in; does nothing when docked.
    void DockBack();
signals:
    void DockChanged();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ScheduleCheck();
    void CheckPlace();
    void Tighten();
    void RecordDockedPlace();

    QMainWindow *FWindow;
    Qt::ToolBarArea FPlace = Qt::NoToolBarArea;
    bool FPlaceKnown = false;
    bool FCheckPending = false;
    bool FDockBackPending = false;

    // Where the toolbar was last docked: its area, the toolbars of that area in the rows before
    // its own, and those in its own row before and after it.
    struct TDockedPlace {
        Qt::ToolBarArea Area = Qt::TopToolBarArea;
        QList<QPointer<const QToolBar>> RowsBefore;
        QList<QPointer<const QToolBar>> Before;
        QList<QPointer<const QToolBar>> After;
    };
    TDockedPlace FDocked;
};

// A flat button showing a 20 x 20 glyph.
class TToolbarButton97 : public QToolButton {
    Q_OBJECT
public:
    TToolbarButton97(const QIcon &glyph, int width, int height, QWidget *parent);
};

// Takes 6 pixels in a row; draws a line unless Blank.
class TToolbarSep97 : public QWidget {
    Q_OBJECT
public:
    TToolbarSep97(bool blank, QWidget *parent);
    bool Blank() const { return FBlank; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FBlank;
};

// Keyboard use of the swatches and the blend-type picture: Space, Enter and Return press them as
// the left mouse button does, Shift+Space (or Shift+Enter) as the right button. Nothing for other
// keys or for repeats of a held key.
Qt::MouseButton ButtonOfKey(const QKeyEvent &event);

// Gives the swatches and the blend-type picture the role of a button for assistive technology,
// with a "Press" action that clicks them as the left mouse button does, and the separators the
// role of a separator. Called once.
void InstallControlAccessibility();

// A rectangle with a black 1-pixel outline, filled with its brush colour. It takes the focus by
// Tab (a click leaves the focus where it is) and shows it by a dotted ring inside the outline.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent);
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color);
signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TColor FBrushColor = 0xFFFFFF;
};

// A drop-down list whose list window is built when it first opens. Qt builds the list's window,
// view and scroll bars at a combo box's first font change, which for the scheme box is its
// design font set at start: about half a megabyte resident for a list that may never open. The
// box takes a font as any widget does and hands it to the list just before the list shows.
class TSchemeBox : public QComboBox {
    Q_OBJECT
public:
    explicit TSchemeBox(QWidget *parent);
    void showPopup() override;
    // Fixed in size (as the window's is), the box is that size to any layout without measuring
    // its font and items.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool FFontForList = false; // a font change the list has not had yet
};

// A control that draws nothing of its own: OnPaint and OnMouseDown do. Given a focus policy, it
// answers the keys of ButtonOfKey and shows the focus by a dotted ring around what OnPaint drew.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent);
    std::function<void(QPainter &)> OnPaint;
signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The central area of the main window, the band between the docks, where the preview shows:
// a paint box that takes whatever size the window gives it.
class TPreviewArea : public TPaintBox {
    Q_OBJECT
public:
    explicit TPreviewArea(QWidget *parent);
};
