// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/output.h"

#include "text/characters.h"

#include <algorithm>
#include <limits>

std::int32_t ColoredLength(const TOutputDescription &description)
{
    return static_cast<std::int32_t>(
        std::min<qsizetype>(description.Length(), std::numeric_limits<std::int32_t>::max()));
}

TOutputDescription DescribeOutput(const QString &text, const TOutputOptions &options, bool characters)
{
    TOutputDescription description;
    description.Text = text;
    description.Options = options;
    if (!characters)
        return description;
    description.Bounds = CharacterBounds(text);
    const auto length = static_cast<std::int32_t>(
        std::min<qsizetype>(description.Length(), std::numeric_limits<std::int32_t>::max()));
    const TColor *c = options.Colors;
    description.Sequence = BuildColorSequence(length, c[0], c[1], c[2], c[3], options.Blend, options.Space);
    return description;
}

TOutputDescription DescribeCompactOutput(const QString &text, const TOutputOptions &options, bool characters)
{
    if (!characters)
        return DescribeOutput(text, options, false);
    TOutputDescription description;
    description.Text = text;
    description.Options = options;
    description.Compact = true;
    if (text.size() < std::numeric_limits<std::int32_t>::max()) {
        description.CompactBounds = CompactCharacterBounds(text);
        description.CompactLength = description.CompactBounds.empty()
            ? text.size()
            : static_cast<qsizetype>(description.CompactBounds.size()) - 1;
    } else {
        description.Bounds = CharacterBounds(text);
        description.CompactLength = static_cast<qsizetype>(description.Bounds.size()) - 1;
    }
    const TColor *c = options.Colors;
    description.CompactEntries
        = TColorStream(ColoredLength(description), c[0], c[1], c[2], c[3], options.Blend, options.Space)
              .Count();
    return description;
}
