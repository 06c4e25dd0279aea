// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The element of the css format, without Qt: lumiweft-export writes it from the UTF-8 it reads,
// the other outputs' writer from its UTF-16 text. One gradient cannot alternate, so every blend
// type but three-color runs Color 1 -> Color 3; three-color runs through Color 2.
#pragma once

#include "gradient/gradient.h"

#include <cstddef>
#include <string>
#include <string_view>

// <span style="color:#C1;background:linear-gradient(90deg,#C1,[#C2,]#C3);...">
std::string CssGradientOpening(const TColor (&colors)[4], TBlendType blend);
inline constexpr std::string_view kCssGradientClosing = "</span>";

// The HTML escape of one byte of UTF-8 (& < > " become references); empty when the byte stands
// as it is. The HTML formats' escapes of text and attribute values (HtmlEscapes) are these.
constexpr std::string_view HtmlEscapeOf(char byte)
{
    switch (byte) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}
