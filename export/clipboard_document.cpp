// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/clipboard_document.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr auto kPage = "<html>\r\n<head>\r\n<title>HTML Clipboard</title>\r\n</head>\r\n<body>\r\n"
                       "<!--StartFragment-->"sv;
constexpr auto kTrailer = "<!--EndFragment-->\r\n</body>\r\n</html>"sv;
constexpr qsizetype kOffsetWidth = 6;
// "Version:0.9" and the four names, each line ending in CR LF, without their numbers.
constexpr qint64 kFixedHeader = 13 + (10 + 2) + (8 + 2) + (14 + 2) + (12 + 2);
// The widest number an offset can be (a qint64).
constexpr int kWidestOffset = 19;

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

// Everything in front of a fragment of `length` bytes: the header and the page. All four numbers
// share one width, six digits unless EndHTML needs more. A wider header moves everything behind
// it, so widen until EndHTML fits.
QByteArray Head(qint64 length)
{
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
    QByteArray head;
    head.reserve(startFragment);
    Append(head, "Version:0.9\r\nStartHTML:"sv);
    head.append(Padded(startHtml, width));
    Append(head, "\r\nEndHTML:"sv);
    head.append(Padded(endHtml, width));
    Append(head, "\r\nStartFragment:"sv);
    head.append(Padded(startFragment, width));
    Append(head, "\r\nEndFragment:"sv);
    head.append(Padded(endFragment, width));
    Append(head, "\r\n"sv);
    Append(head, kPage);
    return head;
}

} // namespace

QByteArray FormatOffset(qint64 value)
{
    if (value < 0)
        return QByteArray::number(value);
    return Padded(value, kOffsetWidth);
}

QByteArray BuildClipboardDocument(QByteArrayView fragment)
{
    const QByteArray head = Head(fragment.size());
    QByteArray document;
    document.reserve(head.size() + fragment.size() + static_cast<qsizetype>(kTrailer.size()));
    document.append(head);
    document.append(fragment);
    Append(document, kTrailer);
    return document;
}

TClipboardDocument BuildClipboardDocument(const TOutputDescription &description, TOutputFormat format)
{
    // The output goes behind room for the widest head; once its length is known, the head is
    // written right in front of it and the room left over is dropped (which moves the array's
    // start, not its bytes).
    constexpr qsizetype kRoom = kFixedHeader + 4 * kWidestOffset + static_cast<qsizetype>(kPage.size());
    TClipboardDocument result;
    QByteArray &document = result.Document;
    document = BuildOutput(description, format, kRoom, QByteArrayView(kTrailer.data(), kTrailer.size()));
    result.FragmentLength = document.size() - kRoom - static_cast<qsizetype>(kTrailer.size());
    const QByteArray head = Head(result.FragmentLength);
    const qsizetype unused = kRoom - head.size();
    std::memcpy(document.data() + unused, head.constData(), static_cast<std::size_t>(head.size()));
    document.remove(0, unused);
    result.FragmentStart = head.size();
    return result;
}

QByteArray SharedTail(const QByteArray &bytes, qsizetype from)
{
    from = std::clamp<qsizetype>(from, 0, bytes.size());
    QByteArray tail = bytes; // shares the block
    QByteArray::DataPointer &data = tail.data_ptr();
    data.ptr += from;
    data.size -= from;
    return tail;
}
