// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A store whose every value tells which save wrote it: generation g has LEFT, TOP, WIDTH,
// HEIGHT and the four colours g, a text naming g at both ends and 256 schemes naming g. Any
// mixture of two saves, or a store cut short, fails CheckGeneration.
#pragma once

#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"

#include <QString>

inline QString GenerationText(int generation, int length)
{
    const QString number = QString::number(generation);
    return QStringLiteral("generation ") + number + u' ' + QString(length, u'x') + QStringLiteral(" end ")
        + number;
}

inline QString GenerationSchemeName(int generation, int slot)
{
    return QStringLiteral("scheme %1 of generation %2").arg(slot).arg(generation);
}

inline void WriteGeneration(TRegIniFile &store, int generation, int textLength)
{
    TSettingsValues values = DefaultSettingsValues();
    values.Left = values.Top = values.Width = values.Height = generation;
    values.Color1 = values.Color2 = values.Color3 = values.Color4 = static_cast<TColor>(generation);
    values.Text = GenerationText(generation, textLength);
    WriteSettingsSection(store, values);
    TSchemeTable schemes;
    for (int slot = 0; slot < SchemeSlotCount; ++slot) {
        const auto g = static_cast<TColor>(generation);
        schemes.Add(GenerationSchemeName(generation, slot), g, g, g, g, generation % 5);
    }
    WriteSchemes(store, schemes);
}

// The generation the store holds, or -1 with a description of what is wrong.
inline int CheckGeneration(const TRegIniFile &store, int textLength, QString &problem)
{
    QStringList errors;
    const TSettingsValues values = ReadSettingsSection(store, TSettingsValues {}, errors);
    if (!errors.isEmpty() || !store.OpenProblems().isEmpty()) {
        problem = (errors + store.OpenProblems()).join(u'\n');
        return -1;
    }
    const int g = values.Left;
    const auto c = static_cast<TColor>(g);
    if (values.Top != g || values.Width != g || values.Height != g || values.Color1 != c || values.Color2 != c
        || values.Color3 != c || values.Color4 != c) {
        problem = QStringLiteral("numbers of different saves (LEFT %1)").arg(g);
        return -1;
    }
    if (values.Text != GenerationText(g, textLength)) {
        problem = QStringLiteral("TEXT is not that of generation %1 (%2 characters)")
                      .arg(g)
                      .arg(values.Text.size());
        return -1;
    }
    TSchemeTable schemes;
    LoadSchemes(store, schemes, errors);
    for (int slot = 0; slot < SchemeSlotCount; ++slot) {
        if (schemes.Names[static_cast<std::size_t>(slot)] != GenerationSchemeName(g, slot)
            || schemes.FirstColors[static_cast<std::size_t>(slot)] != c) {
            problem = QStringLiteral("scheme %1 is not that of generation %2").arg(slot).arg(g);
            return -1;
        }
    }
    return g;
}
