#include "app/main_form.h"

#include <QPainter>

// Placeholder bodies: being written.
void TfmMain::edMainChange() { }
void TfmMain::FormPaint(QPainter &) { }
void TfmMain::PaintBox1MouseDown(Qt::MouseButton) { }
void TfmMain::PaintBox1Paint(QPainter &) { }
void TfmMain::PaintFrame(QPainter &, const QImage &) { }
QImage TfmMain::ComposeFrame() const
{
    return {};
}
