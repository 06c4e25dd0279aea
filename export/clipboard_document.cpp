#include "export/clipboard_document.h"
// Placeholder: being written.
QByteArray FormatOffset(qint64 value)
{
    return QByteArray::number(value);
}
QByteArray BuildClipboardDocument(const QByteArray &fragment)
{
    return fragment;
}
