// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The visual order of a line: where right-to-left text (Hebrew, Arabic) and joined scripts need
// more than placing each character to the right of the one before it. The order is the Unicode
// bidirectional algorithm's (ICU's ubidi) for a left-to-right paragraph, as a browser lays out
// the pasted elements in a left-to-right page: "abc שלום 123" shows "abc ", then the Hebrew word
// from right to left, then " 123".
#pragma once

#include <QStringView>
#include <vector>

// Whether text holds anything that the plain left-to-right placement shows wrongly: a
// right-to-left character (Hebrew, Arabic and the other right-to-left scripts, an Arabic
// number), an explicit right-to-left embedding, override or isolate, a first-strong isolate, or
// a letter that joins its neighbours (Arabic, Syriac, N'Ko, Mongolian and the other joining
// scripts). Latin, Greek, Cyrillic, CJK, accents and emoji (ZWJ sequences included) do not.
bool NeedsBidiLayout(QStringView text);

// Whether text holds a letter that joins its neighbours (joining type dual, left or right:
// Arabic, Syriac, N'Ko, Mongolian...), whose form depends on the letters beside it.
bool JoinsLetters(QStringView text);

// The characters of text (bounds as CharacterBounds gives them: character k runs from bounds[k]
// to bounds[k + 1]) in visual order, left to right: the indexes k, each once. A character takes
// the embedding level of its first code unit. Texts longer than ICU takes (2^31 - 1 code units)
// keep their logical order.
std::vector<qsizetype> VisualOrder(QStringView text, const std::vector<qsizetype> &bounds);

// The same with the embedding level of every character (odd: right to left).
std::vector<qsizetype> VisualOrder(
    QStringView text, const std::vector<qsizetype> &bounds, std::vector<unsigned char> *levels);
