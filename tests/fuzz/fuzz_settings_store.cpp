// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file as the store: opening and loading never fail hard, the save never fails, what is
// then saved reads back exactly as it was written, whatever the text and names hold, and every
// value of another program's is still there.
#include "settings/ini_text.h"
#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <set>

namespace {
// Gathers the names of the entries outside the store's two groups; being a set, it ignores order
// and repeats. The prefix match is case-sensitive and includes the slash, so SETTINGSX/a counts as
// foreign.
std::set<QString> ForeignKeys(const QByteArray &bytes)
{
    std::set<QString> keys;
    const auto ours = [](const QString &key) {
        return key.startsWith(QLatin1String("SETTINGS/")) || key.startsWith(QLatin1String("SCHEMES/"));
    };
    for (const TIniEntry &entry : ParseIniText(bytes, [](const QString &) { return false; }).Entries)
        if (!ours(entry.Key))
            keys.insert(entry.Key);
    return keys;
}

// Compares field by field, so a new field of TSettingsValues has to be added here, or a change to
// it in the round trip goes unnoticed.
bool Same(const TSettingsValues &a, const TSettingsValues &b)
{
    return a.NoShow == b.NoShow && a.Tooltips == b.Tooltips && a.IncludeFont == b.IncludeFont
        && a.LumiweftTag == b.LumiweftTag && a.SaveOnExit == b.SaveOnExit && a.Left == b.Left
        && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height && a.Text == b.Text
        && a.ColorB == b.ColorB && a.Color1 == b.Color1 && a.Color2 == b.Color2 && a.Color3 == b.Color3
        && a.Color4 == b.Color4 && a.Link == b.Link && a.FontName == b.FontName && a.FontSize == b.FontSize
        && a.FontBold == b.FontBold && a.FontItal == b.FontItal;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, so that the application object outlives this call and is there for the inputs that
    // follow.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("Lumiweft.ini"));
    {
        // The end of this block closes the file, which hands its bytes to the system before the
        // store opens it.
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    TSettingsValues values;
    TSchemeTable schemes;
    {
        TRegIniFile store(name);
        QStringList errors;
        // Problems met in this first load are not examined, since the input may hold anything;
        // only the second load has to be free of them.
        values = ReadSettingsSection(store, DefaultSettingsValues(), errors);
        LoadSchemes(store, schemes, errors);
        WriteSettingsSection(store, values);
        WriteSchemes(store, schemes);
        store.Commit();
    }
    QFile saved(name);
    if (!saved.open(QIODevice::ReadOnly))
        std::abort();
    // Comparing whole sets catches both a foreign key that was lost and one that the save brought
    // in.
    if (ForeignKeys(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)))
        != ForeignKeys(saved.readAll()))
        std::abort();
    const TRegIniFile store(name);
    QStringList errors;
    const TSettingsValues back = ReadSettingsSection(store, TSettingsValues {}, errors);
    TSchemeTable backSchemes;
    LoadSchemes(store, backSchemes, errors);
    if (!errors.isEmpty() || !store.OpenProblems().isEmpty() || !Same(values, back))
        std::abort();
    // The counts are compared first because the loop below reads the same slots of both tables.
    if (backSchemes.Count() != schemes.Count())
        std::abort();
    for (int slot = 0; slot < schemes.Count(); ++slot)
        if (FormatSchemeValue(schemes, slot) != FormatSchemeValue(backSchemes, slot))
            std::abort();
    return 0;
}
