// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The font name that the window shows and the export writes keeps at most 31 characters, as the
// stored FONTNAME always has; the window and the command-line tool cut it here alike.
#pragma once

#include <QString>

inline constexpr qsizetype FontNameLimit = 31;

// name, or its first FontNameLimit characters (grapheme clusters) when it has more: the cut
// never falls inside a character, so neither a surrogate pair nor a letter with its marks is
// split.
QString LimitedFontName(const QString &name);
