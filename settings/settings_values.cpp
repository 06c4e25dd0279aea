// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings_values.h"

#include "settings/regini.h"

#include <type_traits>

namespace {

// Moves the settings between TSettingsValues and the section SETTINGS by walking two tables, whose
// rows pair a stored name with a member pointer and a default. For each row std::visit yields the
// typed member pointer, MemberType turns that into the value's type, and DefaultAs, Read and Write
// choose the matching conversion or store call at compile time. Writing changes the store in
// memory only; the caller still has to call Commit().
template<typename T> T DefaultAs(const TSettingRow::Default &value)
{
    // The row's default must hold the kind its member needs, because std::get throws
    // std::bad_variant_access on another: a bool member takes false, not 0.
    if constexpr (std::is_same_v<T, QString>)
        return std::get<QString>(value);
    else if constexpr (std::is_same_v<T, bool>)
        return std::get<bool>(value);
    else
        return static_cast<T>(std::get<int>(value));
}

template<typename T> T Read(const TRegIniFile &store, const QString &name, const T &fallback)
{
    if constexpr (std::is_same_v<T, QString>)
        return store.ReadString(SettingsSection, name, fallback);
    else if constexpr (std::is_same_v<T, bool>)
        return store.ReadBool(SettingsSection, name, fallback);
    else if constexpr (std::is_same_v<T, TColor>)
        return static_cast<TColor>(store.ReadInteger(SettingsSection, name, static_cast<int>(fallback)));
    else
        return store.ReadInteger(SettingsSection, name, fallback);
}

template<typename T> void Write(TRegIniFile &store, const QString &name, const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        store.WriteString(SettingsSection, name, value);
    else if constexpr (std::is_same_v<T, bool>)
        store.WriteBool(SettingsSection, name, value);
    else
        store.WriteInteger(SettingsSection, name, static_cast<int>(value));
}

// Left undefined on purpose: only the specialisation for pointers to members of TSettingsValues
// has a Type, so anything else fails to compile.
template<typename T> struct MemberType;
template<typename T> struct MemberType<T TSettingsValues::*> {
    using Type = T;
};

} // namespace

const std::array<TSettingRow, 20> &SettingsTable()
{
    using S = TSettingsValues;
    // The size has to match the number of rows. A missing row would be filled with an empty name
    // and a null member pointer, which the loops below would then use. A final true sets
    // DefaultIsCurrent.
    static const std::array<TSettingRow, 20> table { {
        { QStringLiteral("NOSHOW"), &S::NoShow, false },
        { QStringLiteral("TOOLTIPS"), &S::Tooltips, false },
        { QStringLiteral("INCLUDEFONT"), &S::IncludeFont, false },
        { QStringLiteral("LUMIWEFTTAG"), &S::LumiweftTag, false },
        { QStringLiteral("SAVEONEXIT"), &S::SaveOnExit, false },
        { QStringLiteral("LEFT"), &S::Left, 206, true },
        { QStringLiteral("TOP"), &S::Top, 213, true },
        { QStringLiteral("WIDTH"), &S::Width, 512, true },
        { QStringLiteral("HEIGHT"), &S::Height, 152, true },
        { QStringLiteral("TEXT"), &S::Text, QStringLiteral("Welcome to the Lumiweft.") },
        { QStringLiteral("COLORB"), &S::ColorB, 0 }, // clBlack
        { QStringLiteral("COLOR1"), &S::Color1, static_cast<int>(DefaultColors[0]) },
        { QStringLiteral("COLOR2"), &S::Color2, static_cast<int>(DefaultColors[1]) },
        { QStringLiteral("COLOR3"), &S::Color3, static_cast<int>(DefaultColors[2]) },
        { QStringLiteral("COLOR4"), &S::Color4, static_cast<int>(DefaultColors[3]) },
        { QStringLiteral("LINK"), &S::Link, btTwoColor },
        { QStringLiteral("FONTNAME"), &S::FontName, QStringLiteral("Arial"), true },
        { QStringLiteral("FONTSIZE"), &S::FontSize, 10, true },
        { QStringLiteral("FONTBOLD"), &S::FontBold, false, true },
        { QStringLiteral("FONTITAL"), &S::FontItal, false, true },
    } };
    return table;
}

// A value missing from the store means the default given here, so changing a default changes what
// existing stores mean. Rows must not set DefaultIsCurrent: a value left out for equalling its
// table default would come back as the current one.
const std::array<TSettingRow, 4> &OptionalSettingsTable()
{
    using S = TSettingsValues;
    static const std::array<TSettingRow, 4> table { {
        { QStringLiteral("OKLAB"), &S::OkLab, false },
        { QStringLiteral("OUTPUTFORMAT"), &S::OutputFormat, QStringLiteral("font") },
        { QStringLiteral("MERGE"), &S::Merge, false },
        { QStringLiteral("OUTPUTLENGTH"), &S::OutputLength, false },
    } };
    return table;
}

// DefaultIsCurrent is ignored here, so LEFT gives 206 and FONTNAME gives "Arial".
TSettingsValues DefaultSettingsValues()
{
    TSettingsValues values;
    const auto setDefault = [&](const TSettingRow &row) {
        std::visit(
            [&](auto member) {
                using T = typename MemberType<decltype(member)>::Type;
                values.*member = DefaultAs<T>(row.Value);
            },
            row.Member);
    };
    for (const TSettingRow &row : SettingsTable())
        setDefault(row);
    for (const TSettingRow &row : OptionalSettingsTable())
        setDefault(row);
    return values;
}

TSettingsValues ReadSettingsSection(
    const TRegIniFile &store, const TSettingsValues &current, QStringList &errors)
{
    TSettingsValues values;
    const auto read = [&](const TSettingRow &row) {
        std::visit(
            [&](auto member) {
                using T = typename MemberType<decltype(member)>::Type;
                // If LEFT is missing and the current value is 400, the result is 400, not the
                // table's 206.
                const T fallback = row.DefaultIsCurrent ? current.*member : DefaultAs<T>(row.Value);
                // The try covers a single row, so a value of the wrong kind costs only itself and
                // the walk goes on.
                try {
                    values.*member = Read<T>(store, row.Name, fallback);
                } catch (const ERegistryError &error) {
                    // The throw came before the assignment, so without this line the member would
                    // stay zero or empty.
                    values.*member = fallback;
                    errors << QString::fromStdString(error.Message());
                }
            },
            row.Member);
    };
    for (const TSettingRow &row : SettingsTable())
        read(row);
    for (const TSettingRow &row : OptionalSettingsTable())
        read(row);
    return values;
}

void WriteSettingsSection(TRegIniFile &store, const TSettingsValues &values)
{
    // Needed for the optional rows too: if OKLAB was stored as true and is now false, the loop
    // below writes nothing, and the old value would be read again. Values in SETTINGS that neither
    // table names are also dropped.
    store.EraseSection(SettingsSection);
    for (const TSettingRow &row : SettingsTable())
        std::visit([&](auto member) { Write(store, row.Name, values.*member); }, row.Member);
    for (const TSettingRow &row : OptionalSettingsTable())
        std::visit(
            [&](auto member) {
                using T = typename MemberType<decltype(member)>::Type;
                // Compares with the table default, so OUTPUTFORMAT is left out while it is "font".
                if (values.*member != DefaultAs<T>(row.Value))
                    Write(store, row.Name, values.*member);
            },
            row.Member);
}
