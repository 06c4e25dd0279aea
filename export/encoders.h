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

// The room the wrappers of a description take: fixed pieces and the font name. The text that a
// wrapper writes whole goes through PutWholeText.
inline qsizetype WrapperBound(const TOutputDescription &d)
{
    return kWrapperBytes + TextBound(d.Options.FontName);
}

// The whole text, escaped, a piece at a time with room made for each (a surrogate pair is never
// cut), so that a long text passes through the writer's buffer as the runs do; then room for
// every wrapper's fixed pieces again.
inline char *PutWholeText(const TOutputDescription &d, TWriter &w, char *out, const TEscapes &escapes)
{
    constexpr qsizetype kPiece = 16 * 1024;
    const char16_t *p = QStringView(d.Text).utf16();
    const char16_t *end = p + d.Text.size();
    while (p != end) {
        const char16_t *stop = end - p > kPiece ? p + kPiece : end;
        if (stop != end && IsHighSurrogate(stop[-1]) && IsLowSurrogate(*stop))
            --stop;
        out = PutText(w.Room(out, kMaxBytesPerUnit * (stop - p)), p, stop, escapes);
        p = stop;
    }
    return w.Room(out, WrapperBound(d));
}

} // namespace OutputWriting
