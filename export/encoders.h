// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// One encoder per output format, each writing the whole output at out and returning where it
// ended. The table in formats.cpp names them. Private to export/.
#pragma once

#include "export/output_writer.h"

namespace OutputWriting {

char *EncodeFont(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeSpan(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeAccessible(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeCss(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeBBCode(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeMiniMessage(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeMcAmpersand(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeMcSection(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeMcJson(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeAnsi(const TOutputDescription &d, TWriter &w, char *out);
char *EncodeAnsi256(const TOutputDescription &d, TWriter &w, char *out);

// The room every wrapper's fixed pieces take, with room to spare.
inline constexpr qsizetype kWrapperBytes = 512;

// The room the wrappers of a description take: fixed pieces, the font name, and the text as often
// as the wrappers write it whole (once for the record of the HTML formats).
inline qsizetype WrapperBound(const TOutputDescription &d, int wholeTexts)
{
    return kWrapperBytes + TextBound(d.Options.FontName) + wholeTexts * TextBound(d.Text);
}

} // namespace OutputWriting
