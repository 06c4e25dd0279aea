// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The writing helpers of the encoders as they stood before the per-character emission was made
// faster (one run written at a time, the colour code made again for every character), kept as the
// reference the faster encoders are compared with. Only the walk over the entries differs: it
// reads a plain input rather than the output description.
#pragma once

#include "reference/encoders.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace ReferenceWriting {

using namespace std::string_view_literals;

class TWriter {
public:
    TWriter(qsizetype capacity, const OutputSink *sink)
        : FBuffer(std::max<qsizetype>(capacity, 64), Qt::Uninitialized)
        , FSink(sink)
    { }

    char *Begin() { return FBuffer.data(); }
    char *Limit() { return FBuffer.data() + FBuffer.size(); }

    // Makes room for `needed` bytes at out and returns where writing goes on.
    char *Room(char *out, qsizetype needed)
    {
        char *begin = FBuffer.data();
        if (Limit() - out >= needed)
            return out;
        if (FSink && out != begin) {
            (*FSink)(QByteArrayView(begin, out - begin));
            out = begin;
            if (Limit() - out >= needed)
                return out;
        }
        const qsizetype used = out - begin;
        FBuffer.resize(std::max(2 * FBuffer.size(), used + needed));
        return FBuffer.data() + used;
    }

    QByteArray Finish(char *out)
    {
        const qsizetype used = out - FBuffer.data();
        if (FSink) {
            if (used > 0)
                (*FSink)(QByteArrayView(FBuffer.data(), used));
            return {};
        }
        FBuffer.truncate(used);
        return std::move(FBuffer);
    }

private:
    QByteArray FBuffer;
    const OutputSink *FSink;
};

inline constexpr auto kUpperHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs {};
    for (int v = 0; v < 256; ++v) {
        pairs[static_cast<std::size_t>(2 * v)] = digits[v >> 4];
        pairs[static_cast<std::size_t>(2 * v + 1)] = digits[v & 0xF];
    }
    return pairs;
}();
inline constexpr auto kLowerHexPairs = [] {
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> pairs {};
    for (int v = 0; v < 256; ++v) {
        pairs[static_cast<std::size_t>(2 * v)] = digits[v >> 4];
        pairs[static_cast<std::size_t>(2 * v + 1)] = digits[v & 0xF];
    }
    return pairs;
}();

// The six digits RRGGBB of color.
inline char *PutHex(char *out, TColor color, const std::array<char, 512> &pairs = kUpperHexPairs)
{
    std::memcpy(out, &pairs[static_cast<std::size_t>(2 * RedOf(color))], 2);
    std::memcpy(out + 2, &pairs[static_cast<std::size_t>(2 * GreenOf(color))], 2);
    std::memcpy(out + 4, &pairs[static_cast<std::size_t>(2 * BlueOf(color))], 2);
    return out + 6;
}

inline char *Put(char *out, std::string_view piece)
{
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

// 0 .. 255 in decimal.
inline char *PutByteDecimal(char *out, int value)
{
    if (value >= 100)
        *out++ = static_cast<char>('0' + value / 100);
    if (value >= 10)
        *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

inline bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xDC00;
}
inline bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u < 0xE000;
}

// How a text is written into a format: each ASCII unit either as itself (an empty entry) or as
// its replacement, and a few code points of the rest replaced by U+FFFD.
struct TEscapes {
    std::array<std::string_view, 128> Ascii {};
    bool ReplaceC1 = false; // U+0080 .. U+009F, which terminals take as controls
    char16_t Replace = 0; // one more code point that the format cannot carry, or 0
};

// The most bytes that one UTF-16 unit of text can become under any TEscapes.
inline constexpr qsizetype kMaxBytesPerUnit = 6;

// The UTF-8 bytes of the UTF-16 units [p, end), escaped: a surrogate without its partner
// becomes U+FFFD. With no escapes this is plain UTF-8.
inline char *PutText(char *out, const char16_t *p, const char16_t *end, const TEscapes *escapes = nullptr)
{
    while (p != end) {
        char32_t u = *p++;
        if (u < 0x80) {
            if (escapes && !escapes->Ascii[u].empty())
                out = Put(out, escapes->Ascii[u]);
            else
                *out++ = static_cast<char>(u);
            continue;
        }
        if (escapes && ((escapes->ReplaceC1 && u < 0xA0) || u == escapes->Replace))
            u = 0xFFFD;
        if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | (u >> 6));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (IsHighSurrogate(static_cast<char16_t>(u)) && p != end && IsLowSurrogate(*p)) {
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (static_cast<char32_t>(*p++) - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            const char32_t c = (u >= 0xD800 && u < 0xE000) ? char32_t { 0xFFFD } : u;
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline char *PutText(char *out, const QString &text, const TEscapes *escapes = nullptr)
{
    const char16_t *units = QStringView(text).utf16();
    return PutText(out, units, units + text.size(), escapes);
}

// The most bytes a text can take once escaped.
inline qsizetype TextBound(const QString &text)
{
    return kMaxBytesPerUnit * text.size();
}

// The HTML escapes of text and attribute values: & < > ".
inline const TEscapes &HtmlEscapes()
{
    static const TEscapes escapes = [] {
        TEscapes e;
        e.Ascii['&'] = "&amp;"sv;
        e.Ascii['<'] = "&lt;"sv;
        e.Ascii['>'] = "&gt;"sv;
        e.Ascii['"'] = "&quot;"sv;
        return e;
    }();
    return escapes;
}

inline bool IsSpaceCharacter(const char16_t *first, const char16_t *last)
{
    if (first == last)
        return false;
    for (const char16_t *p = first; p != last; ++p)
        if (!QChar::isSpace(*p))
            return false;
    return true;
}

// How an encoder wants the runs: whether entries past the end of the text give (empty) runs, and
// a character after which a run never goes on (so that merged text cannot form a code of the
// format's own).
struct TRunRules {
    bool KeepEmpty = false;
    char16_t EndsRun = 0;
};

// Calls visit(hasCharacter, first, last, colour) for every entry of the colour sequence in order:
// [first, last) are the units of its character, or first == last == the text's end for an entry
// past the end of the text.
template<typename Visit> void ForEachEntry(const TReferenceInput &d, Visit &&visit)
{
    const char16_t *units = QStringView(d.Text).utf16();
    const char16_t *textEnd = units + d.Text.size();
    const qsizetype length = static_cast<qsizetype>(d.Bounds.size()) - 1;
    const qsizetype *starts = d.Bounds.data();
    for (const TCharColor &entry : d.Sequence) {
        if (entry.Position >= 1 && entry.Position <= length)
            visit(true, units + starts[entry.Position - 1], units + starts[entry.Position], entry.Color);
        else
            visit(false, textEnd, textEnd, entry.Color);
    }
}

// Writes every run of characters of the text, in order, as out = write(out, first, last, colour),
// with room made first for `perRun` bytes, the run's text at `bytesPerUnit` bytes a UTF-16 unit
// and the closing pieces of every wrapper. A run is one entry of the colour sequence, or, with
// merging, a run of neighbours of one colour, where a space takes the colour of the run before it
// (spaces that open the text, that of the run after them). Entries past the end of the text give
// runs with first == last only under KeepEmpty.
template<typename Write>
char *WriteRuns(const TReferenceInput &d, TWriter &w, char *out, TRunRules rules, qsizetype perRun,
    qsizetype bytesPerUnit, Write &&write)
{
    constexpr qsizetype kClosing = 64;
    char *limit = w.Limit();
    const auto putRun = [&](char *o, const char16_t *first, const char16_t *last, TColor color) {
        const qsizetype needed = perRun + bytesPerUnit * (last - first) + kClosing;
        if (limit - o < needed) {
            o = w.Room(o, needed);
            limit = w.Limit();
        }
        return write(o, first, last, color);
    };
    if (!d.Options.Merge) {
        ForEachEntry(d, [&](bool hasCharacter, const char16_t *cf, const char16_t *cl, TColor entryColor) {
            if (hasCharacter || rules.KeepEmpty)
                out = putRun(out, cf, cl, entryColor);
        });
        return out;
    }
    bool open = false;
    bool provisional = false; // the run holds only the spaces that open the text
    const char16_t *first = nullptr;
    const char16_t *last = nullptr;
    TColor color = 0;
    ForEachEntry(d, [&](bool hasCharacter, const char16_t *cf, const char16_t *cl, TColor entryColor) {
        if (!hasCharacter && !rules.KeepEmpty)
            return;
        const bool space = IsSpaceCharacter(cf, cl);
        if (open) {
            const bool broken = rules.EndsRun != 0 && last != first && last[-1] == rules.EndsRun;
            if (!broken) {
                if (provisional && hasCharacter && !space) {
                    color = entryColor;
                    provisional = false;
                    last = cl;
                    return;
                }
                if (space || entryColor == color) {
                    last = cl;
                    return;
                }
            }
            out = putRun(out, first, last, color);
            if (!space)
                color = entryColor;
        } else {
            open = true;
            provisional = space;
            color = entryColor;
        }
        first = cf;
        last = cl;
    });
    if (open)
        out = putRun(out, first, last, color);
    return out;
}

char *EncodeFont(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeSpan(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeAccessible(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeCss(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeBBCode(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeMiniMessage(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeMcAmpersand(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeMcSection(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeMcJson(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeAnsi(const TReferenceInput &d, TWriter &w, char *out);
char *EncodeAnsi256(const TReferenceInput &d, TWriter &w, char *out);

inline constexpr qsizetype kWrapperBytes = 512;

inline qsizetype WrapperBound(const TReferenceInput &d, int wholeTexts)
{
    return kWrapperBytes + TextBound(d.Options.FontName) + wholeTexts * TextBound(d.Text);
}

} // namespace ReferenceWriting
