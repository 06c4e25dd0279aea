// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/output.h"

#include "text/characters.h"

#include <algorithm>
#include <limits>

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
