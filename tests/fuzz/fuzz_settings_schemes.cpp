// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The scheme data parser: any text either fails with the conversion message or gives a slot
// whose stored form parses back to the same slot.
#include "settings/schemes.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {
bool SameSlot(const TSchemeTable &a, const TSchemeTable &b)
{
    return a.Names[0] == b.Names[0] && a.FirstColors[0] == b.FirstColors[0]
        && a.SecondColors[0] == b.SecondColors[0] && a.ThirdColors[0] == b.ThirdColors[0]
        && a.FourthColors[0] == b.FourthColors[0] && a.BlendTypes[0] == b.BlendTypes[0];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TSchemeTable table;
    try {
        ParseSchemeValue(text, table, 0);
    } catch (const EConvertError &error) {
        const QString message = QString::fromStdString(error.Message());
        if (!message.startsWith(u'\'') || !message.endsWith(QStringLiteral("' is not a valid integer value")))
            std::abort();
        if (!table.Names[0].isEmpty())
            std::abort(); // a failed parse leaves the slot alone
        return 0;
    }
    // The name is everything after the fifth blank, unchanged.
    qsizetype at = -1;
    for (int blank = 0; blank < 5; ++blank)
        at = text.indexOf(u' ', at + 1);
    if (at < 0 || table.Names[0] != text.mid(at + 1))
        std::abort();

    TSchemeTable again;
    ParseSchemeValue(FormatSchemeValue(table, 0), again, 0);
    if (!SameSlot(table, again))
        std::abort();
    return 0;
}
