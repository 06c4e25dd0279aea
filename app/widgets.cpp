#include "app/widgets.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

// Placeholder bodies: being written.
int TDock97::Height() const
{
    return 0;
}

TToolbar97::TToolbar97(const QString &caption, QWidget *parent)
    : QToolBar(caption, parent)
{ }

TToolbarSep97::TToolbarSep97(bool blank, QWidget *parent)
    : QWidget(parent)
    , FBlank(blank)
{
    setFixedWidth(6);
}
void TToolbarSep97::paintEvent(QPaintEvent *) { }

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(22, 22);
}
void TShape::SetBrushColor(TColor color)
{
    FBrushColor = color;
    update();
}
void TShape::paintEvent(QPaintEvent *) { }
void TShape::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
}

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(32, 22);
}
void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}
void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
}

TPreviewArea::TPreviewArea(QWidget *parent)
    : QWidget(parent)
{ }
void TPreviewArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
}
void TPreviewArea::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(event->button());
}
