// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The section SETTINGS: twenty values, declared once in a table (name, kind, default) that
// reading, writing and the defaults all walk.
#pragma once

#include "gradient/gradient.h"

#include <QString>
#include <QStringList>
#include <array>
#include <variant>

class TRegIniFile;

// The values of SETTINGS as the program holds them. A default-constructed object is all zero;
// DefaultSettingsValues() gives the stored defaults.
struct TSettingsValues {
    bool NoShow {}; // NOSHOW: confirmations off
    bool Tooltips {}; // TOOLTIPS
    bool IncludeFont {}; // INCLUDEFONT
    bool LumiweftTag {}; // LUMIWEFTTAG
    bool SaveOnExit {}; // SAVEONEXIT
    int Left {}; // LEFT, outer frame, pixels
    int Top {}; // TOP
    int Width {}; // WIDTH
    int Height {}; // HEIGHT
    QString Text; // TEXT
    TColor ColorB {}; // COLORB, stored as the signed 32-bit number
    TColor Color1 {}; // COLOR1
    TColor Color2 {}; // COLOR2
    TColor Color3 {}; // COLOR3
    TColor Color4 {}; // COLOR4
    TBlendType Link {}; // LINK
    QString FontName; // FONTNAME
    int FontSize {}; // FONTSIZE, points
    bool FontBold {}; // FONTBOLD
    bool FontItal {}; // FONTITAL
    // Beyond the twenty: written only when it differs from its default, so that a store of
    // someone who never turns the option on stays exactly as it was.
    bool OkLab {}; // OKLAB: "Blend in OKLab"
    QString OutputFormat; // OUTPUTFORMAT: the name of the output format, "font" by default
    bool Merge {}; // MERGE: "Merge Equal Neighbours"
    bool OutputLength {}; // OUTPUTLENGTH: "Show Output Length"

    bool operator==(const TSettingsValues &) const = default;
};

inline const QString SettingsSection = QStringLiteral("SETTINGS");
inline const QString SchemesSection = QStringLiteral("SCHEMES");

// One row of the table. A row whose default is FromCurrent takes as its default the value that
// the program holds when it reads (the window's placement and the font); the value in Design
// is that value as the program starts.
struct TSettingRow {
    struct FromCurrent { };
    using Field = std::variant<bool TSettingsValues::*, int TSettingsValues::*, TColor TSettingsValues::*,
        QString TSettingsValues::*>;
    using Default = std::variant<bool, int, QString>;

    QString Name;
    Field Member;
    Default Value;
    bool DefaultIsCurrent = false;
};

// The twenty rows, in loading order.
const std::array<TSettingRow, 20> &SettingsTable();

// The values added since, read after the twenty; each is written only when it differs from its
// default (an absent value reads as the default).
const std::array<TSettingRow, 4> &OptionalSettingsTable();

// Every value at its table default (the design values for the rows that default to current).
TSettingsValues DefaultSettingsValues();

// Reads every value of SETTINGS in loading order. `current` gives the defaults of the values
// whose default is the form's current value; the others take the table's defaults. A value that
// fails keeps its default and its message is appended to errors; the rest still load.
TSettingsValues ReadSettingsSection(
    const TRegIniFile &store, const TSettingsValues &current, QStringList &errors);
// Erases SETTINGS and writes the twenty values, then those of the optional ones that differ from
// their defaults.
void WriteSettingsSection(TRegIniFile &store, const TSettingsValues &values);
