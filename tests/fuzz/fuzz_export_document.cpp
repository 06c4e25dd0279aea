// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Arbitrary fragments through BuildClipboardDocument, some padded past the length where the
// offsets need seven digits. Checks: each of the four offsets names the byte it says, EndHTML is
// the document's length, the fragment sits whole between them, and up to the limit the layout
// is the fixed one (L + 209 bytes, StartHTML 89, StartFragment 173).
#include "export/clipboard_document.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <limits>

namespace {

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

qint64 Field(const QByteArray &document, const QByteArray &name)
{
    const qsizetype at = document.indexOf("\r\n" + name + ":");
    Expect(at >= 0);
    const qsizetype from = at + 2 + name.size() + 1;
    const qsizetype end = document.indexOf("\r\n", from);
    Expect(end > from);
    const QByteArray digits = document.mid(from, end - from);
    for (char c : digits)
        Expect(c >= '0' && c <= '9');
    return digits.toLongLong();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray fragment(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // One input in eight lands just below or past the limit of six-digit offsets.
    if (size > 0 && (data[0] & 7) == 7)
        fragment.prepend(999'791 - 64 - (data[0] >> 3), '.');

    const QByteArray document = BuildClipboardDocument(fragment);
    Expect(document.startsWith("Version:0.9\r\nStartHTML:"));
    const qint64 startHtml = Field(document, "StartHTML"), endHtml = Field(document, "EndHTML");
    const qint64 startFragment = Field(document, "StartFragment"),
                 endFragment = Field(document, "EndFragment");
    Expect(endHtml == document.size());
    Expect(document.mid(startHtml, 8) == "<html>\r\n");
    Expect(document.mid(startFragment - 20, 20) == "<!--StartFragment-->");
    Expect(document.mid(startFragment, endFragment - startFragment) == fragment);
    Expect(document.mid(endFragment) == "<!--EndFragment-->\r\n</body>\r\n</html>");
    if (fragment.size() <= 999'790) {
        Expect(document.size() == fragment.size() + 209);
        Expect(startHtml == 89 && startFragment == 173);
        Expect(document.mid(13, 18) == "StartHTML:000089\r\n");
    }

    qint64 value = 0;
    for (std::size_t k = 0; k < size && k < 8; ++k)
        value = (value << 8) | data[k];
    value &= std::numeric_limits<qint64>::max();
    const QByteArray offset = FormatOffset(value);
    Expect(offset.size() >= 6 && offset.toLongLong() == value);
    Expect(offset.size() == 6 || offset[0] != '0');
    return 0;
}
