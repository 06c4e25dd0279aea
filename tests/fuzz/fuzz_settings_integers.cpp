// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The reading rule for stored integers and the strict scheme field conversion, checked against
// a second, plainly written model of the same rules.
#include "settings/regini.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool IsHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Up to eight digits are taken as a 32-bit pattern and then read as signed, so FFFFFFFF gives -1.
// The limit counts leading zeros too: nine digits fail even when their value is small.
std::optional<std::int32_t> Hex(const std::u16string &digits, bool negative)
{
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::string ascii;
    for (char16_t c : digits) {
        if (!IsHex(c))
            return std::nullopt;
        ascii += static_cast<char>(c);
    }
    std::uint32_t value = static_cast<std::uint32_t>(std::strtoul(ascii.c_str(), nullptr, 16));
    // Negating in unsigned arithmetic wraps instead of overflowing: 1 becomes FFFFFFFF, which
    // reads as -1, and 80000000 stays itself.
    if (negative)
        value = ~value + 1u;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Decimal(const std::u16string &digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::string ascii;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leading zeros are dropped here, so that the length test below counts significant digits
        // only.
        if (!ascii.empty() || c != u'0')
            ascii += static_cast<char>(c);
    }
    // More than ten significant digits cannot fit in 32 bits, and stopping here keeps std::stoll
    // from throwing on a very long input.
    if (ascii.size() > 10)
        return std::nullopt;
    // Zeros alone leave nothing to convert, and std::stoll throws on an empty string.
    long long value = ascii.empty() ? 0 : std::stoll(ascii);
    // The sign goes on before the range test, so -2147483648 is accepted while 2147483648 is not.
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Model(std::u16string s, bool strict)
{
    // The 0x form has to start the text: after a blank or a sign, the x reaches Decimal and fails
    // there.
    if (!strict && s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        return Hex(s.substr(2), false);
    std::size_t i = 0;
    if (!strict)
        while (i < s.size() && s[i] == u' ')
            ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    if (i < s.size() && s[i] == u'$')
        return Hex(s.substr(i + 1), negative);
    return Decimal(s.substr(i), negative);
}

void Check(const QString &text, bool strict)
{
    int value = 0;
    const bool reads = strict ? StrToIntStrict(text, value) : ReadStoredInteger(text, value);
    const std::optional<std::int32_t> expected = Model(text.toStdU16String(), strict);
    // The numbers are compared only when both sides accept the text.
    if (reads != expected.has_value() || (reads && value != *expected))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Check(text, false);
    Check(text, true);

    // Whatever the program writes reads back as itself.
    if (size >= 4) {
        std::int32_t number = 0;
        std::memcpy(&number, data, 4);
        int back = 0;
        if (!ReadStoredInteger(QString::number(number), back) || back != number)
            std::abort();
        if (!StrToIntStrict(QString::number(number), back) || back != number)
            std::abort();
    }
    return 0;
}
