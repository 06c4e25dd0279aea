// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/output.h"

#include "text/characters.h"

#include <algorithm>
#include <limits>

// Prepares what encoders read, splitting the text and counting its colours; ColoredLength caps the
// length given to TColorStream both here and in the encoders' walks, so count and colours agree.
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
    // Both counts stay 0, so the run walks visit nothing.
    if (!characters)
        return description;
    if (text.size() < std::numeric_limits<std::int32_t>::max()) {
        description.Bounds = CompactCharacterBounds(text);
        // No bounds means one character per unit; otherwise n + 1 offsets mark n characters, so 0,
        // 2, 3 gives two.
        description.Characters = description.Bounds.empty()
            ? text.size()
            : static_cast<qsizetype>(description.Bounds.size()) - 1;
    } else {
        description.WideBounds = CharacterBounds(text);
        description.Characters = static_cast<qsizetype>(description.WideBounds.size()) - 1;
    }
    const TColor *c = options.Colors;
    description.ColorEntries
        = TColorStream(ColoredLength(description), c[0], c[1], c[2], c[3], options.Blend, options.Space)
              .Count();
    return description;
}
