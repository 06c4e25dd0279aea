// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How numbers stand in the store's text. Every value is stored as a string; integers and
// booleans are read from it and written to it by these rules, which the store and the scheme
// data share.
//
// Reading an integer (a value of SETTINGS): "0x" or "0X" and up to eight hex digits, or leading
// blanks, an optional sign and then decimal digits or "$" and up to eight hex digits, up to the
// end of the text; nothing else (no trailing blanks, no other digits than ASCII ones). Hex forms
// are taken as unsigned 32-bit numbers and wrap into the signed range ("$FFFFFFFF" is -1);
// decimal must fit it (-2147483648 to 2147483647). A boolean is such an integer, any non-zero
// value true.
//
// Written, an integer is plain signed decimal ("-1", "65280") and a boolean "1" or "0", so that
// every value written reads back as itself.
#pragma once

#include <QString>
#include <QStringView>

// True and the value when the text reads whole as an integer; false (value untouched) otherwise.
bool ReadStoredInteger(QStringView text, int &value);
// True and the value when the text reads whole as an integer (non-zero is true).
bool ReadStoredBool(QStringView text, bool &value);

// The strict conversion of a scheme field: an optional sign and decimal digits, or "$" and hex
// digits, nothing else (no blanks, no "0x"). Same 32-bit rules as above.
bool StrToIntStrict(QStringView text, int &value);

QString StoredInteger(int value);
QString StoredBool(bool value);
