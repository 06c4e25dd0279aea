// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The encoders as they stood before the per-character emission was made faster, kept as a
// reference for the tests: every format's output, byte for byte, from a plain input.
#pragma once

#include "export/formats.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ReferenceWriting {

// The text, its characters (CharacterBounds), every entry of the colour sequence and the options.
struct TReferenceInput {
    QString Text;
    std::vector<qsizetype> Bounds;
    std::vector<TCharColor> Sequence;
    TOutputOptions Options;
};

TReferenceInput ReferenceInput(const QString &text, const TOutputOptions &options);

// The output of format, written whole by the reference encoders.
QByteArray ReferenceOutput(const TReferenceInput &input, TOutputFormat format);

} // namespace ReferenceWriting
