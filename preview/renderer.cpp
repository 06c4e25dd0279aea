#include "preview/renderer.h"
// Placeholder: being written.
QPoint PreviewStartPoint(int, int, int, int, int, int)
{
    return {};
}
QImage ComposePreviewFrame(const TPreviewInputs &inputs)
{
    QImage frame(qMax(1, inputs.OuterWidth), qMax(1, inputs.OuterHeight), QImage::Format_RGB32);
    frame.fill(Qt::black);
    return frame;
}
