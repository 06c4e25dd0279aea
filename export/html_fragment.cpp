// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/html_fragment.h"

#include "export/formats.h"
#include "export/output_writer.h"

namespace {

// Gathers a long parameter list into a TOutputDescription and writes it in the Font format, whole
// or through a sink. Both calls build it with Describe, so the joined pieces match the whole. The
// text is split and its colours counted there, before any byte is written.
TOutputDescription Describe(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, TBlendSpace space)
{
    // Merge is not set and keeps its default, false, so each colour entry gets an element of its
    // own.
    TOutputOptions options;
    options.Colors[0] = color1;
    options.Colors[1] = color2;
    options.Colors[2] = color3;
    options.Colors[3] = color4;
    options.Blend = blendType;
    options.FontName = fontName;
    options.FontSize = fontSize;
    options.Bold = bold;
    options.Italic = italic;
    options.IncludeFont = includeFont;
    options.UseTag = useTag;
    options.Space = space;
    return DescribeOutput(text, options);
}

} // namespace

QByteArray ColorToHex(TColor color)
{
    QByteArray hex(6, Qt::Uninitialized);
    // PutHex fills exactly the six unset bytes: red 255, green 128, blue 0 give FF8000.
    OutputWriting::PutHex(hex.data(), color);
    return hex;
}

QByteArray BuildHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, TBlendSpace space)
{
    return BuildOutput(Describe(text, color1, color2, color3, color4, blendType, fontName, fontSize, bold,
                           italic, includeFont, useTag, space),
        TOutputFormat::Font);
}

void WriteHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, const HtmlSink &sink, TBlendSpace space)
{
    // HtmlSink and OutputSink are the same std::function type, so sink passes by reference without
    // a wrapper.
    WriteOutput(Describe(text, color1, color2, color3, color4, blendType, fontName, fontSize, bold, italic,
                    includeFont, useTag, space),
        TOutputFormat::Font, sink);
}
