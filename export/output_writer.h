// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the encoders write with: a buffer that grows (or, with a sink, is handed on whenever it
// runs out of room), byte helpers that work on a plain `char *` (stores through char * may alias
// anything, so the cursor stays a local of the encoder's loop), and the walk over the runs of
// characters that share a colour. Private to export/.
#pragma once

#include "export/css/css_gradient.h"
#include "export/formats.h"
#include "export/output.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace OutputWriting {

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
// its replacement, and a few code points of the rest replaced by U+FFFD. Finish() derives what
// the writing loops test: Plain[u] for every ASCII unit written as itself, and the same as the
// range [PlainLow, PlainHigh) less at most four Specials, which eight units are tested against
// at once (Blocks false when the plain units do not take that form).
struct TEscapes {
    std::array<std::string_view, 128> Ascii {};
    bool ReplaceC1 = false; // U+0080 .. U+009F, which terminals take as controls
    char16_t Replace = 0; // one more code point that the format cannot carry, or 0

    std::array<bool, 128> Plain {};
    char16_t PlainLow = 0;
    char16_t PlainHigh = 0;
    std::array<char16_t, 4> Specials {};
    bool Blocks = false;

    constexpr TEscapes &Finish()
    {
        for (std::size_t u = 0; u < Plain.size(); ++u)
            Plain[u] = Ascii[u].empty();
        std::size_t low = 0;
        while (low < Plain.size() && !Plain[low])
            ++low;
        std::size_t high = Plain.size();
        while (high > low && !Plain[high - 1])
            --high;
        PlainLow = static_cast<char16_t>(low);
        PlainHigh = static_cast<char16_t>(high);
        Specials.fill(0xFFFF); // never inside the range: a spare slot matches nothing there
        std::size_t specials = 0;
        Blocks = low < high;
        for (std::size_t u = low; u < high; ++u) {
            if (Plain[u])
                continue;
            if (specials == Specials.size())
                Blocks = false;
            else
                Specials[specials++] = static_cast<char16_t>(u);
        }
        return *this;
    }
};

// Every unit as itself: UTF-8 and nothing more.
inline constexpr TEscapes kNoEscapes = TEscapes {}.Finish();

// The most bytes that one UTF-16 unit of text can become under any TEscapes.
inline constexpr qsizetype kMaxBytesPerUnit = 6;

// One unit at p (with its partner, for a surrogate pair) in UTF-8, escaped.
inline char *PutUnit(char *out, const char16_t *&p, const char16_t *end, const TEscapes &escapes)
{
    char32_t u = *p++;
    if (u < 0x80) {
        if (escapes.Plain[u])
            *out++ = static_cast<char>(u);
        else
            out = Put(out, escapes.Ascii[u]);
        return out;
    }
    if ((escapes.ReplaceC1 && u < 0xA0) || u == escapes.Replace)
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
    return out;
}

#if defined(__SSE2__)
// Eight units tested at once against escapes whose plain units are one range less a few
// (TEscapes::Blocks): the test PutText and PlainAsciiPrefix share.
class TPlainLanes {
public:
    explicit TPlainLanes(const TEscapes &escapes)
        : FLow(_mm_set1_epi16(static_cast<short>(escapes.PlainLow)))
        , FWidth(_mm_set1_epi16(static_cast<short>(escapes.PlainHigh - escapes.PlainLow - 1)))
    {
        for (std::size_t k = 0; k < 4; ++k)
            FSpecial[k] = _mm_set1_epi16(static_cast<short>(escapes.Specials[k]));
    }

    // Two bits (as _mm_movemask_epi8 gives them) for each of the eight units that is not plain.
    unsigned NotPlain(__m128i units) const
    {
        const __m128i zero = _mm_setzero_si128();
        // Inside the range: units - low <= width, unsigned (saturated to zero).
        __m128i bad = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(units, FLow), FWidth), zero);
        bad = _mm_xor_si128(bad, _mm_cmpeq_epi16(zero, zero));
        for (const __m128i &s : FSpecial)
            bad = _mm_or_si128(bad, _mm_cmpeq_epi16(units, s));
        return static_cast<unsigned>(_mm_movemask_epi8(bad));
    }

private:
    __m128i FLow;
    __m128i FWidth;
    __m128i FSpecial[4];
};
#endif

// The UTF-8 bytes of the UTF-16 units [p, end), escaped: a surrogate without its partner
// becomes U+FFFD. With no escapes this is plain UTF-8. Plain ASCII goes eight units at a time:
// the eight bytes are stored whole (the room for eight units is at least eight bytes), and the
// cursor moves past those that were plain.
inline char *PutText(char *out, const char16_t *p, const char16_t *end, const TEscapes &escapes)
{
#if defined(__SSE2__)
    if (escapes.Blocks && end - p >= 8) {
        const TPlainLanes lanes(escapes);
        const __m128i zero = _mm_setzero_si128();
        while (end - p >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const unsigned mask = lanes.NotPlain(units);
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, zero));
            if (mask == 0) {
                p += 8;
                out += 8;
                continue;
            }
            const auto plain = static_cast<unsigned>(std::countr_zero(mask)) / 2;
            p += plain;
            out += plain;
            out = PutUnit(out, p, end, escapes);
        }
    }
#endif
    while (p != end)
        out = PutUnit(out, p, end, escapes);
    return out;
}

inline char *PutText(char *out, const char16_t *p, const char16_t *end, const TEscapes *escapes = nullptr)
{
    return PutText(out, p, end, escapes ? *escapes : kNoEscapes);
}

// How many of the units [p, end) from p on are ASCII that the escapes leave as it is: eight at a
// time where the escapes allow it, as in PutText.
inline std::size_t PlainAsciiPrefix(const char16_t *p, const char16_t *end, const TEscapes &escapes)
{
    const char16_t *at = p;
#if defined(__SSE2__)
    if (escapes.Blocks && end - at >= 8) {
        const TPlainLanes lanes(escapes);
        for (; end - at >= 8; at += 8) {
            const unsigned mask = lanes.NotPlain(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
            if (mask != 0)
                return static_cast<std::size_t>(at - p)
                    + static_cast<std::size_t>(std::countr_zero(mask)) / 2;
        }
    }
#endif
    while (at != end && *at < 0x80 && escapes.Plain[*at])
        ++at;
    return static_cast<std::size_t>(at - p);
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
        for (const char c : "&<>\""sv)
            e.Ascii[static_cast<std::size_t>(c)] = HtmlEscapeOf(c);
        return e.Finish();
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

// The character starts of a text whose every unit is a character of its own.
struct TEveryUnitStarts {
    qsizetype operator()(qsizetype k) const { return k; }
};

// Calls f(start), where start(k) is the UTF-16 unit at which character k (counted from 0) begins
// and start(Length()) the text's end, in whichever form the description keeps its characters.
template<typename F> void WithCharacterStarts(const TOutputDescription &d, F &&f)
{
    if (!d.WideBounds.empty())
        f([starts = d.WideBounds.data()](qsizetype k) { return starts[k]; });
    else if (!d.Bounds.empty())
        f([starts = d.Bounds.data()](qsizetype k) -> qsizetype { return starts[k]; });
    else
        f(TEveryUnitStarts {});
}

// Calls visit(hasCharacter, first, last, colour) for every entry of the colour sequence in order:
// [first, last) are the units of its character, or first == last == the text's end for an entry
// past the end of the text. The colours are taken from the stream a block at a time.
template<typename Visit> void ForEachEntry(const TOutputDescription &d, Visit &&visit)
{
    if (d.Entries() == 0)
        return;
    const char16_t *units = QStringView(d.Text).utf16();
    const char16_t *textEnd = units + d.Text.size();
    const qsizetype length = d.Length();
    const TColor *c = d.Options.Colors;
    TColorStream stream(ColoredLength(d), c[0], c[1], c[2], c[3], d.Options.Blend, d.Options.Space);
    const auto walk = [&](auto start) {
        std::array<TColor, 1024> block;
        qsizetype position = 1;
        while (const std::size_t n = stream.Next(block.data(), block.size())) {
            for (std::size_t k = 0; k < n; ++k, ++position) {
                if (position <= length)
                    visit(true, units + start(position - 1), units + start(position), block[k]);
                else
                    visit(false, textEnd, textEnd, block[k]);
            }
        }
    };
    WithCharacterStarts(d, walk);
}

// Writes every run of characters of the text, in order, as out = write(out, first, last, colour),
// with room made first for `perRun` bytes, the run's text at `bytesPerUnit` bytes a UTF-16 unit
// and the closing pieces of every wrapper. A run is one entry of the colour sequence, or, with
// merging, a run of neighbours of one colour, where a space takes the colour of the run before it
// (spaces that open the text, that of the run after them). Entries past the end of the text give
// runs with first == last only under KeepEmpty.
template<typename Write>
char *WriteRuns(const TOutputDescription &d, TWriter &w, char *out, TRunRules rules, qsizetype perRun,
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

// What a format writes around the text of a run: Head before it and Tail after it, both set by
// the format's make(colour, pieces) and made again only when the colour changes. HeadRoom and
// TailRoom are the most they take; they are copied whole, a few stores rather than a call, and
// what follows overwrites the bytes past their size.
template<std::size_t HeadRoom, std::size_t TailRoom> struct TRunPieces {
    std::array<char, HeadRoom> Head {};
    std::array<char, TailRoom> Tail {};
    std::size_t HeadSize = 0;
    std::size_t TailSize = 0;

    // Where make() writes the pieces, and where they end.
    char *HeadBegin() { return Head.data(); }
    char *TailBegin() { return Tail.data(); }
    void EndHead(const char *end)
    {
        HeadSize = static_cast<std::size_t>(end - Head.data());
        Q_ASSERT(HeadSize <= HeadRoom);
    }
    void EndTail(const char *end)
    {
        TailSize = static_cast<std::size_t>(end - Tail.data());
        Q_ASSERT(TailSize <= TailRoom);
    }

    char *PutHead(char *out) const
    {
        std::memcpy(out, Head.data(), HeadRoom);
        return out + HeadSize;
    }
    char *PutTail(char *out) const
    {
        if constexpr (TailRoom > 0)
            std::memcpy(out, Tail.data(), TailRoom);
        return out + TailSize;
    }
};

// Whether any entry of the colour sequence carries a character.
inline bool HasCharacterEntry(const TOutputDescription &d)
{
    return d.Length() > 0 && d.Entries() > 0;
}

// Calls block(colours, n, index, start) for the entries of the colour sequence in consecutive
// blocks: index entries come before the block, entry index + k (position index + k + 1) has the
// colour colours[k], and character k (0-based) is the units [start(k), start(k + 1)).
template<typename Block> void ForEachBlock(const TOutputDescription &d, Block &&block)
{
    if (d.Entries() == 0)
        return;
    std::array<TColor, 1024> colors;
    const TColor *c = d.Options.Colors;
    TColorStream stream(ColoredLength(d), c[0], c[1], c[2], c[3], d.Options.Blend, d.Options.Space);
    const auto walk = [&](auto start) {
        qsizetype index = 0;
        while (const std::size_t n = stream.Next(colors.data(), colors.size())) {
            block(colors.data(), n, index, start);
            index += static_cast<qsizetype>(n);
        }
    };
    WithCharacterStarts(d, walk);
}

// How many of the colours [p, end) from p on are `color`: four at a time where it can.
inline std::size_t SameColors(const TColor *p, const TColor *end, TColor color)
{
    const TColor *at = p;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(color));
    for (; end - at >= 4; at += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi32(four, wanted)));
        if (same != 0xFFFF)
            return static_cast<std::size_t>(at - p) + static_cast<std::size_t>(std::countr_one(same)) / 4;
    }
#endif
    while (at != end && *at == color)
        ++at;
    return static_cast<std::size_t>(at - p);
}

// One block of WriteEntries: `characters` entries with a character, then up to `written` without.
// What the loop reads is held in locals of its own, whose address no store through the cursor can
// reach: otherwise every character would read the pieces, the colour and the table again.
template<std::size_t HeadRoom, std::size_t TailRoom, typename Start, typename Make>
char *PutBlock(char *at, const TColor *colors, std::size_t characters, std::size_t written,
    const char16_t *units, qsizetype index, Start start, const TEscapes &escapes,
    TRunPieces<HeadRoom, TailRoom> &kept, TColor &keptColor, Make &make)
{
    TRunPieces<HeadRoom, TailRoom> pieces = kept;
    TColor made = keptColor;
    const std::array<bool, 128> plain = escapes.Plain;
    const auto remake = [&](TColor color) {
        TRunPieces<HeadRoom, TailRoom> fresh;
        make(color, fresh);
        pieces = fresh;
        made = color;
    };
    if constexpr (std::is_same_v<Start, TEveryUnitStarts>) {
        // Every unit a character: a stretch of one colour at a time, and in it each run of plain
        // ASCII found first, so that each of its characters is only the pieces and a byte.
        const char16_t *u = units + index;
        for (std::size_t k = 0; k < characters;) {
            if (colors[k] != made)
                remake(colors[k]);
            const std::size_t stop = k + 1 + SameColors(colors + k + 1, colors + characters, made);
            const TRunPieces<HeadRoom, TailRoom> stretch = pieces;
            while (k < stop) {
                const std::size_t plainEnd = k + PlainAsciiPrefix(u + k, u + stop, escapes);
                for (; k < plainEnd; ++k) {
                    at = stretch.PutHead(at);
                    *at++ = static_cast<char>(u[k]);
                    at = stretch.PutTail(at);
                }
                if (k < stop) {
                    at = stretch.PutHead(at);
                    at = PutText(at, u + k, u + k + 1, escapes);
                    at = stretch.PutTail(at);
                    ++k;
                }
            }
        }
    } else {
        for (std::size_t k = 0; k < characters; ++k) {
            if (colors[k] != made)
                remake(colors[k]);
            at = pieces.PutHead(at);
            const char16_t *first = units + start(index + static_cast<qsizetype>(k));
            const char16_t *last = units + start(index + static_cast<qsizetype>(k) + 1);
            if (last - first == 1 && *first < 0x80 && plain[*first])
                *at++ = static_cast<char>(*first);
            else
                at = PutText(at, first, last, escapes);
            at = pieces.PutTail(at);
        }
    }
    for (std::size_t k = characters; k < written; ++k) {
        if (colors[k] != made)
            remake(colors[k]);
        at = pieces.PutTail(pieces.PutHead(at));
    }
    kept = pieces;
    keptColor = made;
    return at;
}

// Writes every run as head, text (escaped) and tail, the pieces from make(colour, pieces). Without
// merging a run is one entry: the entries are written a block at a time, with room made once per
// block, and a character of one plain ASCII unit is one byte stored. With merging, WriteRuns
// finds the runs.
template<std::size_t HeadRoom, std::size_t TailRoom, typename Make>
char *WriteEntries(
    const TOutputDescription &d, TWriter &w, char *out, TRunRules rules, const TEscapes &escapes, Make &&make)
{
    TRunPieces<HeadRoom, TailRoom> pieces;
    TColor made = 0;
    make(made, pieces);
    if (d.Options.Merge)
        return WriteRuns(d, w, out, rules, HeadRoom + TailRoom, kMaxBytesPerUnit,
            [&](char *at, const char16_t *first, const char16_t *last, TColor color) {
                if (color != made) {
                    made = color;
                    make(color, pieces);
                }
                at = pieces.PutHead(at);
                at = PutText(at, first, last, escapes);
                return pieces.PutTail(at);
            });
    constexpr qsizetype kClosing = 64;
    const char16_t *units = QStringView(d.Text).utf16();
    const qsizetype length = d.Length();
    char *limit = w.Limit();
    ForEachBlock(d, [&](const TColor *colors, std::size_t n, qsizetype index, auto start) {
        const auto characters
            = static_cast<std::size_t>(std::clamp<qsizetype>(length - index, 0, static_cast<qsizetype>(n)));
        const std::size_t written = rules.KeepEmpty ? n : characters;
        if (written == 0)
            return;
        const qsizetype span
            = characters > 0 ? start(index + static_cast<qsizetype>(characters)) - start(index) : 0;
        const qsizetype needed
            = static_cast<qsizetype>(written * (HeadRoom + TailRoom)) + kMaxBytesPerUnit * span + kClosing;
        if (limit - out < needed) {
            out = w.Room(out, needed);
            limit = w.Limit();
        }
        out = PutBlock(out, colors, characters, written, units, index, start, escapes, pieces, made, make);
    });
    return out;
}

} // namespace OutputWriting
