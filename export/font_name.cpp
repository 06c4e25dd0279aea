// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/font_name.h"

#include "text/characters.h"

// Shortens a font name by letting LeftCharacters cut it to FontNameLimit characters.
QString LimitedFontName(const QString &name)
{
    return LeftCharacters(name, FontNameLimit).toString();
}
