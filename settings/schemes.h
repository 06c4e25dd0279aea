// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The colour schemes: a fixed table of 256 slots, each a name with Color 1 to Color 4 and a
// blend type. The occupied slots always form one run from slot 0, so item i of the scheme list
// is slot i. Stored in the section SCHEMES, one value per slot named "0", "1", ..., data
// "c1 c2 c3 c4 blend name" (signed decimal numbers; the name runs to the end and may hold blanks).
#pragma once

#include "errors/error.h"
#include "gradient/gradient.h"

#include <QString>
#include <QStringList>
#include <array>

class TRegIniFile;

inline constexpr int SchemeSlotCount = 256;

class EConvertError : public ELumiweftError {
public:
    explicit EConvertError(const QString &message)
        : ELumiweftError(message.toStdString())
    { }
};

struct TSchemeTable {
    // Six parallel arrays indexed by slot number; a slot is occupied when its name is not empty.
    std::array<QString, SchemeSlotCount> Names;
    std::array<TColor, SchemeSlotCount> FirstColors {};
    std::array<TColor, SchemeSlotCount> SecondColors {};
    std::array<TColor, SchemeSlotCount> ThirdColors {};
    std::array<TColor, SchemeSlotCount> FourthColors {};
    std::array<TBlendType, SchemeSlotCount> BlendTypes {};

    int Count() const; // occupied slots
    // Takes the first free slot; returns it, or -1 when all 256 are occupied (nothing changes).
    int Add(const QString &name, TColor c1, TColor c2, TColor c3, TColor c4, TBlendType blendType);
    // Moves every later slot one place down and frees slot 255.
    void Remove(int slot);

    bool operator==(const TSchemeTable &) const = default; // every slot, free ones included
};

// The stored data of slot `slot` of the table.
QString FormatSchemeValue(const TSchemeTable &table, int slot);
// Parses stored data into slot `slot` (its name included). Throws EConvertError with
// "'<field>' is not a valid integer value" when one of the five fields does not convert.
void ParseSchemeValue(const QString &data, TSchemeTable &table, int slot);

// Loading step: reads "0" to "255" of SCHEMES into consecutive slots (gaps, empty values and
// empty names are packed away). A value that fails is skipped and its message appended to errors.
void LoadSchemes(const TRegIniFile &store, TSchemeTable &table, QStringList &errors);
// Writing step: erases SCHEMES and writes the occupied slots as "0", "1", ...
void WriteSchemes(TRegIniFile &store, const TSchemeTable &table);
