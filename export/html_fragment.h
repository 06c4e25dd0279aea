// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML fragment: one FONT element with a COLOR attribute per entry of the colour sequence,
// optionally wrapped in a font element (face, size, bold, italic) and in the LUMIWEFT tag.
#pragma once

#include "gradient/gradient.h"
#include "gradient/perception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// Six upper-case hex digits RRGGBB, red first; the top byte of the colour is ignored.
QByteArray ColorToHex(TColor color);

// The fragment as UTF-8, with no line break and no terminating zero. Characters of the text
// are written unchanged (nothing is escaped), one character (grapheme cluster) per element;
// entries past the end of the text give empty elements. fontSize is in points and is written
// divided by 4, truncated toward zero. Bold and italic appear only with includeFont. A UTF-16
// surrogate without its partner (which no valid text holds) is written as U+FFFD, so the
// fragment is always valid UTF-8. The colours are those of BuildColorSequence in `space`.
QByteArray BuildHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, TBlendSpace space = TBlendSpace::Srgb);

// Receives the fragment piece by piece.
using HtmlSink = std::function<void(QByteArrayView)>;

// The same fragment handed to sink in consecutive pieces (a few hundred kilobytes each, more
// only for the wrappers of a very long text), so that a very long fragment need not be held
// whole. The pieces, joined, are exactly BuildHtmlFragment's result.
void WriteHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, const HtmlSink &sink, TBlendSpace space = TBlendSpace::Srgb);
