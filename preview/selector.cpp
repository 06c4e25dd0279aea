#include "preview/selector.h"
// Placeholder: being written.
QImage BlendIcon(int)
{
    QImage i(32, 32, QImage::Format_ARGB32);
    i.fill(0);
    return i;
}
void FloodFillBorder(QImage &, QPoint, QRgb, QRgb) { }
QImage RenderBlendSelector(TBlendType, TColor, TColor, TColor, TColor)
{
    QImage i(32, 22, QImage::Format_ARGB32);
    i.fill(0);
    return i;
}
