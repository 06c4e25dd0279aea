#include "export/html_fragment.h"
// Placeholder: being written.
QByteArray ColorToHex(TColor)
{
    return QByteArray("000000");
}
QByteArray BuildHtmlFragment(const QString &text, TColor, TColor, TColor, TColor, TBlendType, const QString &,
    int, bool, bool, bool, bool)
{
    return text.toUtf8();
}
