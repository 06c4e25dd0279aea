// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/css/css_gradient.h"

#include "gradient/color_hex.h"

// Builds the css format's opening tag from hex colours. Color 1 goes in twice, as the element's
// own text colour and as the gradient's first stop; the caller adds the escaped text and
// kCssGradientClosing, since the element is left open here.
std::string CssGradientOpening(const TColor (&colors)[4], TBlendType blend)
{
    const auto hex = [](TColor color) {
        const auto digits = HexDigits(color);
        return std::string(digits.data(), digits.size());
    };
    std::string opening = R"(<span style="color:#)";
    opening += hex(colors[0]);
    opening += ";background:linear-gradient(90deg,#";
    opening += hex(colors[0]);
    if (blend == btThreeColor) {
        opening += ",#";
        opening += hex(colors[1]);
    }
    opening += ",#";
    opening += hex(colors[2]);
    opening += R"();-webkit-background-clip:text;background-clip:text;-webkit-text-fill-color:transparent">)";
    return opening;
}
