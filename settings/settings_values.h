// The section SETTINGS: twenty values, declared once in a table (name, kind, default) that both
// reading and writing walk.
#pragma once

#include "gradient/gradient.h"

#include <QString>
#include <QStringList>

class TRegIniFile;

struct TSettingsValues {
    bool NoShow = false; // NOSHOW
    bool Tooltips = false; // TOOLTIPS
    bool IncludeFont = false; // INCLUDEFONT
    bool LumiweftTag = false; // LUMIWEFTTAG
    bool SaveOnExit = false; // SAVEONEXIT
    int Left = 206; // LEFT
    int Top = 213; // TOP
    int Width = 512; // WIDTH
    int Height = 152; // HEIGHT
    QString Text = QStringLiteral("Welcome to the Lumiweft."); // TEXT
    TColor ColorB = 0; // COLORB
    TColor Color1 = 65280; // COLOR1
    TColor Color2 = 12632256; // COLOR2
    TColor Color3 = 16711680; // COLOR3
    TColor Color4 = 12632256; // COLOR4
    TBlendType Link = btTwoColor; // LINK
    QString FontName = QStringLiteral("Arial"); // FONTNAME
    int FontSize = 10; // FONTSIZE
    bool FontBold = false; // FONTBOLD
    bool FontItal = false; // FONTITAL
};

inline const QString SettingsSection = QStringLiteral("SETTINGS");
inline const QString SchemesSection = QStringLiteral("SCHEMES");

// Reads every value of SETTINGS in loading order. `current` gives the defaults of the values
// whose default is the form's current value; the others take the table's defaults. A value that
// fails keeps its default and its message is appended to errors; the rest still load.
TSettingsValues ReadSettingsSection(
    const TRegIniFile &store, const TSettingsValues &current, QStringList &errors);
// Erases SETTINGS and writes the twenty values.
void WriteSettingsSection(TRegIniFile &store, const TSettingsValues &values);
