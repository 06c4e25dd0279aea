// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What a character is: one user-perceived character, an extended grapheme cluster as ICU's
// character break iterator finds it. An accent written with a combining mark, a mark on an Indic
// letter, an emoji with a skin tone or a presentation selector, a ZWJ sequence and a flag are
// each one character, get one colour and are never cut apart, whatever stands before them. A
// valid surrogate pair is never cut; an unpaired surrogate is a character of its own. The
// preview, the export and the command-line tool all split text here and nowhere else.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// The start offsets (in UTF-16 code units) of every character of text, followed by text.size():
// character k (0-based) is text.mid(bounds[k], bounds[k + 1] - bounds[k]). An empty text gives
// the single offset 0. Text below U+0100 (ASCII and Latin-1) takes a fast path: every code unit
// is a character, except that CR LF is one. Texts of any length are accepted.
std::vector<qsizetype> CharacterBounds(QStringView text);

// CharacterBounds(text) as 32-bit offsets, for a text of fewer than 2^31 code units: empty when
// every code unit of the text is a character of its own (which it then need not store).
std::vector<std::int32_t> CompactCharacterBounds(QStringView text);

// CharacterBounds(text) in a vector with room past its end for a quarter as many offsets again:
// bounds that UpdateCharacterBounds keeps up to date while the text is typed into then grow in
// place, where a full vector would be moved whole (a copy and fresh pages of the whole array) at
// the first keystroke that lengthens it.
std::vector<qsizetype> EditableCharacterBounds(QStringView text);

// After an edit that turned `before` into `text`, bounds (which held CharacterBounds(before))
// becomes CharacterBounds(text). When it grows past its capacity, it takes that room again. Only the
// characters around the change are split again: the boundaries before it are kept, and those after it, once
// the split meets them again, are moved by the change in length. A one-character edit anywhere in a long text
// costs a few characters' split and one pass over the texts to find the change.
void UpdateCharacterBounds(std::vector<qsizetype> &bounds, QStringView before, QStringView text);

// The number of characters of text.
qsizetype CharacterCount(QStringView text);

// The longest start of text that holds at most limit whole characters (all of text when it has
// no more; the empty view for a limit of 0 or less). Never ends inside a character.
QStringView LeftCharacters(QStringView text, qsizetype limit);

namespace text_detail {
// CharacterBounds with ICU fed at most window code units at a time (window >= 2); the result is
// the same for every window. Public so that tests can prove that with small windows.
std::vector<qsizetype> CharacterBoundsInWindows(QStringView text, qsizetype window);
} // namespace text_detail
