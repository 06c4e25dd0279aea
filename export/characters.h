// What a character is: one user-perceived character (an extended grapheme cluster), so that an
// accent written with a combining mark, an emoji with a skin-tone modifier or a flag is one
// character, gets one colour and is never cut apart. The preview and the export both split text
// here and nowhere else.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The start offsets (in UTF-16 code units) of every character of text, followed by text.size():
// character k (0-based) is text.mid(bounds[k], bounds[k + 1] - bounds[k]). An empty text gives
// the single offset 0. Plain ASCII takes a fast path (every code unit is a character, except
// that CR LF is one).
std::vector<qsizetype> CharacterBounds(QStringView text);

// The number of characters of text.
qsizetype CharacterCount(QStringView text);
