// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/clipboard_document.h"

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr auto kPage = "<html>\r\n<head>\r\n<title>HTML Clipboard</title>\r\n</head>\r\n<body>\r\n"
                       "<!--StartFragment-->"sv;
constexpr auto kTrailer = "<!--EndFragment-->\r\n</body>\r\n</html>"sv;
constexpr qsizetype kOffsetWidth = 6;

int DigitCount(qint64 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

QByteArray Padded(qint64 value, int width)
{
    QByteArray digits = QByteArray::number(value);
    if (digits.size() < width)
        digits.prepend(width - digits.size(), '0');
    return digits;
}

void Append(QByteArray &out, std::string_view piece)
{
    out.append(piece.data(), static_cast<qsizetype>(piece.size()));
}

} // namespace

QByteArray FormatOffset(qint64 value)
{
    if (value < 0)
        return QByteArray::number(value);
    return Padded(value, kOffsetWidth);
}

QByteArray BuildClipboardDocument(const QByteArray &fragment)
{
    const qint64 length = fragment.size();
    // The header is "Version:0.9" and four lines "Name:" digits, each ending in CR LF; all four
    // numbers share one width, six digits unless EndHTML needs more. A wider header moves
    // everything behind it, so widen until EndHTML fits.
    constexpr qint64 kFixedHeader = 13 + (10 + 2) + (8 + 2) + (14 + 2) + (12 + 2);
    int width = kOffsetWidth;
    qint64 startHtml = 0, endHtml = 0, startFragment = 0, endFragment = 0;
    for (;;) {
        startHtml = kFixedHeader + 4 * width;
        startFragment = startHtml + static_cast<qint64>(kPage.size());
        endFragment = startFragment + length;
        endHtml = endFragment + static_cast<qint64>(kTrailer.size());
        const int needed = DigitCount(endHtml);
        if (needed <= width)
            break;
        width = needed;
    }

    QByteArray document;
    document.reserve(endHtml);
    Append(document, "Version:0.9\r\nStartHTML:"sv);
    document.append(Padded(startHtml, width));
    Append(document, "\r\nEndHTML:"sv);
    document.append(Padded(endHtml, width));
    Append(document, "\r\nStartFragment:"sv);
    document.append(Padded(startFragment, width));
    Append(document, "\r\nEndFragment:"sv);
    document.append(Padded(endFragment, width));
    Append(document, "\r\n"sv);
    Append(document, kPage);
    document.append(fragment);
    Append(document, kTrailer);
    return document;
}
