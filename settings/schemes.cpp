// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/schemes.h"

#include "settings/regini.h"
#include "settings/settings_values.h"
#include "settings/stored_numbers.h"

#include <QCoreApplication>

// Keeps colour schemes as one run of occupied slots and turns them into store text and back. A
// slot is occupied when its name is not empty, whatever its colours hold. LoadSchemes passes
// stored values through ParseSchemeValue, WriteSchemes passes occupied slots through
// FormatSchemeValue. Both work on the store in memory, so a written table reaches the file only
// with the store's Commit().
int TSchemeTable::Count() const
{
    int count = 0;
    for (const QString &name : Names)
        if (!name.isEmpty())
            ++count;
    return count;
}

int TSchemeTable::Add(const QString &name, TColor c1, TColor c2, TColor c3, TColor c4, TBlendType blendType)
{
    if (name.isEmpty())
        return -1;
    for (int slot = 0; slot < SchemeSlotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (!Names[s].isEmpty())
            continue;
        Names[s] = name;
        FirstColors[s] = c1;
        SecondColors[s] = c2;
        ThirdColors[s] = c3;
        FourthColors[s] = c4;
        BlendTypes[s] = blendType;
        return slot;
    }
    return -1;
}

void TSchemeTable::Remove(int slot)
{
    if (slot < 0 || slot >= SchemeSlotCount)
        return;
    // Going upwards reads each slot before it is overwritten. The six arrays must move together,
    // or a name would end up with another scheme's colours.
    for (auto j = static_cast<std::size_t>(slot); j + 1 < SchemeSlotCount; ++j) {
        Names[j] = Names[j + 1];
        FirstColors[j] = FirstColors[j + 1];
        SecondColors[j] = SecondColors[j + 1];
        ThirdColors[j] = ThirdColors[j + 1];
        FourthColors[j] = FourthColors[j + 1];
        BlendTypes[j] = BlendTypes[j + 1];
    }
    // If all 256 slots were occupied, the last scheme would otherwise stay in slot 255 after its
    // copy went to 254.
    Names[SchemeSlotCount - 1].clear();
}

QString FormatSchemeValue(const TSchemeTable &table, int slot)
{
    const auto s = static_cast<std::size_t>(slot);
    const QChar blank = u' ';
    return StoredInteger(static_cast<qint32>(table.FirstColors[s])) + blank
        + StoredInteger(static_cast<qint32>(table.SecondColors[s])) + blank
        + StoredInteger(static_cast<qint32>(table.ThirdColors[s])) + blank
        + StoredInteger(static_cast<qint32>(table.FourthColors[s])) + blank
        + StoredInteger(table.BlendTypes[s]) + blank + table.Names[s];
}

// All five numbers are converted before the table is touched, so a throw leaves the slot as it
// was. Each number needs a blank after it: "1 2 3 4 5" fails on an empty fifth field, while "1 2 3
// 4 5 Deep Sea" gives blend type 5 and the name "Deep Sea".
void ParseSchemeValue(const QString &data, TSchemeTable &table, int slot)
{
    QStringView rest(data);
    int fields[5] {};
    for (int &field : fields) {
        const qsizetype blank = rest.indexOf(u' ');
        QStringView text;
        if (blank >= 0) {
            text = rest.first(blank);
            rest = rest.sliced(blank + 1);
        }
        if (!StrToIntStrict(text, field))
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
    const auto s = static_cast<std::size_t>(slot);
    table.FirstColors[s] = static_cast<TColor>(fields[0]);
    table.SecondColors[s] = static_cast<TColor>(fields[1]);
    table.ThirdColors[s] = static_cast<TColor>(fields[2]);
    table.FourthColors[s] = static_cast<TColor>(fields[3]);
    table.BlendTypes[s] = fields[4];
    table.Names[s] = rest.toString();
}

void LoadSchemes(const TRegIniFile &store, TSchemeTable &table, QStringList &errors)
{
    for (QString &name : table.Names)
        name.clear();
    int next = 0; // the occupied slots stay one run from slot 0, whatever gaps the section has
    for (int n = 0; n < SchemeSlotCount; ++n) {
        QString data;
        try {
            data = store.ReadString(SchemesSection, QString::number(n), QString());
        } catch (const ERegistryError &error) {
            errors << QString::fromStdString(error.Message());
            continue;
        }
        if (data.isEmpty())
            continue;
        try {
            ParseSchemeValue(data, table, next);
        } catch (const EConvertError &error) {
            errors << QCoreApplication::translate("TRegIniFile", "Scheme %1: %2")
                          .arg(QString::number(n), QString::fromStdString(error.Message()));
            continue;
        }
        // After an empty name, next stays put and the following value overwrites this slot. Named
        // schemes stored as "0", "2" and "5" land in slots 0, 1 and 2.
        if (!table.Names[static_cast<std::size_t>(next)].isEmpty())
            ++next;
    }
}

void WriteSchemes(TRegIniFile &store, const TSchemeTable &table)
{
    // Without the erase, going from five schemes to three would leave "3" and "4" to be loaded
    // again.
    store.EraseSection(SchemesSection);
    int n = 0;
    for (int slot = 0; slot < SchemeSlotCount; ++slot) {
        if (table.Names[static_cast<std::size_t>(slot)].isEmpty())
            continue;
        store.WriteString(SchemesSection, QString::number(n++), FormatSchemeValue(table, slot));
    }
}
