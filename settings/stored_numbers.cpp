// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/stored_numbers.h"

namespace {

// Converts stored text to int and bool and back. ReadStoredInteger and StrToIntStrict share
// ReadSignedNumber, which hands the digits to ReadHex or ReadDecimal; ReadStoredBool builds on
// ReadStoredInteger. Text must convert to its last character, and on failure the functions return
// false and leave the caller's value unchanged.
int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Up to eight hex digits, taken as an unsigned 32-bit number and wrapped into the signed range.
bool ReadHex(QStringView digits, bool negative, int &value)
{
    // Leading zeros count towards the eight, so "$000000001" is refused.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    quint32 v = 0;
    for (QChar c : digits) {
        const int h = HexDigit(c);
        if (h < 0)
            return false;
        v = v * 16u + static_cast<quint32>(h);
    }
    // Unsigned subtraction wraps: "-$1" becomes FFFFFFFF and is returned as -1, just like
    // "$FFFFFFFF".
    if (negative)
        v = 0u - v;
    value = static_cast<int>(v);
    return true;
}

bool ReadDecimal(QStringView digits, bool negative, int &value)
{
    if (digits.isEmpty())
        return false;
    qint64 v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return false;
        v = v * 10 + (u - u'0');
        // Checking at each digit keeps v from overflowing however long the text is. The limit is
        // one above the largest int so that "-2147483648" gets through; the check after the sign
        // refuses "2147483648".
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

// An optional sign, then decimal digits or "$" and hex digits, up to the end of the text.
bool ReadSignedNumber(QStringView text, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i < text.size() && text[i] == u'$')
        return ReadHex(text.sliced(i + 1), negative, value);
    return ReadDecimal(text.sliced(i), negative, value);
}

} // namespace

bool ReadStoredInteger(QStringView text, int &value)
{
    // The "0x" form takes neither a sign nor leading blanks: " 0x10" goes on to the decimal reader
    // and fails at the x.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        return ReadHex(text.sliced(2), false, value);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return ReadSignedNumber(text.sliced(i), value);
}

// Any number but zero is true, so "2" and "-1" are; words such as "true" do not convert.
bool ReadStoredBool(QStringView text, bool &value)
{
    int number = 0;
    if (!ReadStoredInteger(text, number))
        return false;
    value = number != 0;
    return true;
}

// Stricter than ReadStoredInteger: leading blanks and "0x" fail, though "$" hex is accepted.
bool StrToIntStrict(QStringView text, int &value)
{
    return ReadSignedNumber(text, value);
}

QString StoredInteger(int value)
{
    return QString::number(value);
}

QString StoredBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
