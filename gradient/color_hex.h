// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A colour as the six hex digits RRGGBB of HTML and CSS (red first; TColor keeps red in its low
// byte).
#pragma once

#include "gradient/gradient.h"

#include <array>
#include <optional>
#include <string_view>

// The colour of exactly six hex digits (either case); nothing for anything else.
std::optional<TColor> ParseHexColor(std::string_view rrggbb);

// The six upper-case hex digits of the colour.
std::array<char, 6> HexDigits(TColor color);
