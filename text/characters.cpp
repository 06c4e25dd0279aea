// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/characters.h"

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ICU takes a text's length as a 32-bit count; longer texts are fed to it in windows.
constexpr qsizetype kIcuWindow = std::numeric_limits<std::int32_t>::max();

// What one pass over a text finds: whether every unit lies below U+0100, and whether there is a
// CR. Eight units at a time where SSE2 is there (x86-64 always has it).
struct TUnitScan {
    bool Latin1;
    bool Cr;
};

TUnitScan ScanUnits(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    char16_t bits = 0;
    bool cr = false;
#if defined(__SSE2__)
    __m128i wide = _mm_setzero_si128();
    __m128i crs = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i crUnit = _mm_set1_epi16(u'\r');
    for (; end - p >= 8; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        wide = _mm_or_si128(wide, _mm_and_si128(units, high));
        crs = _mm_or_si128(crs, _mm_cmpeq_epi16(units, crUnit));
    }
    bits = _mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF ? char16_t { 0x100 }
                                                                                   : char16_t { 0 };
    cr = _mm_movemask_epi8(crs) != 0;
#endif
    for (; p != end; ++p) {
        bits |= *p;
        cr |= *p == u'\r';
    }
    return { bits < 0x100, cr };
}

// Below U+0100 there is no mark, joiner, prepended or spacing mark, Hangul jamo or regional
// indicator: between two such code units there is always a boundary, except inside CR LF.
bool IsLatin1(QStringView text)
{
    return ScanUnits(text).Latin1;
}

bool InsidePair(const char16_t *units, qsizetype size, qsizetype at)
{
    return at > 0 && at < size && QChar::isHighSurrogate(units[at - 1]) && QChar::isLowSurrogate(units[at]);
}

struct IteratorCloser {
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};

// One character break iterator per thread, opened on first use (opening one costs far more than
// pointing it at a new text); null when ICU cannot open one.
UBreakIterator *CharacterIterator()
{
    thread_local const std::unique_ptr<UBreakIterator, IteratorCloser> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator *opened = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            ubrk_close(opened);
            opened = nullptr;
        }
        return std::unique_ptr<UBreakIterator, IteratorCloser>(opened);
    }();
    return iterator.get();
}

// The walks below call sink(b) for every boundary b after from, up to and including the text's
// end, until sink returns false.

template<class Sink> void WalkLatin1(QStringView text, Sink &&sink)
{
    const char16_t *units = text.utf16();
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && units[i] == u'\n' && units[i - 1] == u'\r')
            continue;
        if (!sink(i))
            return;
    }
}

// Every code point a character: only when ICU is not usable at all.
template<class Sink> void WalkCodePoints(QStringView text, qsizetype from, Sink &&sink)
{
    for (qsizetype i = from + 1; i <= text.size(); ++i)
        if (!InsidePair(text.utf16(), text.size(), i) && !sink(i))
            return;
}

// The boundaries after from, from ICU. A window that ends before the text does may end inside a
// character, so its last boundary is not taken: the next window starts at the last boundary
// before it (the rules never look back across a boundary, so a window that starts at one gives
// the boundaries of the whole text). A window with no boundary inside is widened.
template<class Sink> void WalkIcu(QStringView text, qsizetype window, Sink &&sink)
{
    UBreakIterator *iterator = CharacterIterator();
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype span = std::clamp<qsizetype>(window, 2, kIcuWindow);
    while (start < size) {
        qsizetype end = size - start > span ? start + span : size;
        if (InsidePair(units, size, end))
            --end;
        UErrorCode status = U_ZERO_ERROR;
        if (iterator)
            ubrk_setText(iterator, units + start, static_cast<std::int32_t>(end - start), &status);
        if (!iterator || U_FAILURE(status))
            return WalkCodePoints(text, start, sink);
        qsizetype last = start;
        for (std::int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator)) {
            const qsizetype bound = start + at;
            if (bound == end && end < size)
                break;
            if (!sink(bound))
                return;
            last = bound;
        }
        if (last == size)
            return;
        if (last > start) {
            start = last;
            span = std::clamp<qsizetype>(window, 2, kIcuWindow);
        } else if (span < kIcuWindow) {
            span = std::min(span * 2, kIcuWindow);
        } else {
            // One character of more than 2^31 code units: cut where ICU's reach ends.
            if (!sink(end))
                return;
            start = end;
        }
    }
}

std::vector<qsizetype> IcuBounds(QStringView text, qsizetype window)
{
    std::vector<qsizetype> bounds { 0 };
    WalkIcu(text, window, [&](qsizetype bound) {
        bounds.push_back(bound);
        return true;
    });
    return bounds;
}

// How many units a and b have in common from their starts, at most n: 64 units at a time
// (memcmp), then one by one in the last such block.
constexpr qsizetype kCompareBlock = 64;

qsizetype CommonStart(const char16_t *a, const char16_t *b, qsizetype n)
{
    qsizetype i = 0;
    while (i + kCompareBlock <= n && std::memcmp(a + i, b + i, kCompareBlock * sizeof(char16_t)) == 0)
        i += kCompareBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The same from the ends aEnd and bEnd (each one past the last unit), backwards.
qsizetype CommonEnd(const char16_t *aEnd, const char16_t *bEnd, qsizetype n)
{
    qsizetype i = 0;
    while (i + kCompareBlock <= n
        && std::memcmp(aEnd - i - kCompareBlock, bEnd - i - kCompareBlock, kCompareBlock * sizeof(char16_t))
            == 0)
        i += kCompareBlock;
    while (i < n && aEnd[-1 - i] == bEnd[-1 - i])
        ++i;
    return i;
}

// The capacity EditableCharacterBounds gives count offsets: room for a quarter as many again.
std::size_t CapacityFor(std::size_t count)
{
    return count + count / 4 + 256;
}

// CharacterBounds(text), with room to grow when asked for.
std::vector<qsizetype> Bounds(QStringView text, bool room)
{
    if (IsLatin1(text)) {
        // Every unit but the LF of a CR LF pair starts a character.
        const auto count = static_cast<std::size_t>(text.size()) + 1;
        std::vector<qsizetype> bounds;
        bounds.reserve(room ? CapacityFor(count) : count);
        const char16_t *units = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0 && units[i] == u'\n' && units[i - 1] == u'\r')
                continue;
            bounds.push_back(i);
        }
        bounds.push_back(text.size());
        return bounds;
    }
    std::vector<qsizetype> bounds = IcuBounds(text, kIcuWindow);
    if (room && bounds.capacity() < CapacityFor(bounds.size()))
        bounds.reserve(CapacityFor(bounds.size()));
    return bounds;
}

} // namespace

std::vector<qsizetype> CharacterBounds(QStringView text)
{
    return Bounds(text, false);
}

std::vector<qsizetype> EditableCharacterBounds(QStringView text)
{
    return Bounds(text, true);
}

std::vector<std::int32_t> CompactCharacterBounds(QStringView text)
{
    std::vector<std::int32_t> bounds;
    const TUnitScan scan = ScanUnits(text);
    const bool latin1 = scan.Latin1;
    if (latin1 && !(scan.Cr && text.contains(u"\r\n")))
        return bounds;
    // At most one boundary per code unit, and the text's end: no growth past that.
    bounds.reserve(static_cast<std::size_t>(text.size()) + 1);
    bounds.push_back(0);
    const auto sink = [&](qsizetype bound) {
        bounds.push_back(static_cast<std::int32_t>(bound));
        return true;
    };
    if (latin1)
        WalkLatin1(text, sink);
    else
        WalkIcu(text, kIcuWindow, sink);
    return bounds;
}

void UpdateCharacterBounds(std::vector<qsizetype> &bounds, QStringView before, QStringView text)
{
    if (bounds.empty() || bounds.back() != before.size()) {
        bounds = EditableCharacterBounds(text); // not the bounds of before: split from the start
        return;
    }
    // The change: text[prefix, text.size() - suffix) replaced before[prefix, before.size() - suffix).
    const qsizetype shorter = std::min(before.size(), text.size());
    const char16_t *a = before.utf16();
    const char16_t *b = text.utf16();
    const qsizetype prefix = CommonStart(a, b, shorter);
    if (prefix == before.size() && prefix == text.size())
        return;
    const qsizetype suffix = CommonEnd(a + before.size(), b + text.size(), shorter - prefix);
    const qsizetype delta = text.size() - before.size();
    const qsizetype changeEnd = text.size() - suffix; // in text

    // A boundary before the change stays one where the code points on both sides of it are as
    // they were: the split starts again at the last such boundary (two units before the change,
    // so that a surrogate pair cut by the change counts as changed).
    const auto restartAt
        = std::upper_bound(bounds.begin(), bounds.end(), std::max<qsizetype>(prefix - 2, 0)) - 1;
    const qsizetype restart = *restartAt;
    std::vector<qsizetype> tail; // the boundaries after restart, in text
    std::size_t resumeAt = bounds.size(); // the first old boundary after the split meets them again
    const QStringView rest = text.sliced(restart);
    // From a boundary in the unchanged end of the text on, the split is the old one moved: the
    // rules never look back across a boundary.
    const auto sink = [&](qsizetype bound) {
        const qsizetype at = restart + bound;
        tail.push_back(at);
        if (at < changeEnd || at == text.size())
            return true;
        const auto old
            = std::lower_bound(bounds.begin() + (restartAt - bounds.begin()), bounds.end(), at - delta);
        if (old == bounds.end() || *old != at - delta)
            return true;
        resumeAt = static_cast<std::size_t>(old - bounds.begin()) + 1;
        return false;
    };
    if (IsLatin1(rest))
        WalkLatin1(rest, sink);
    else
        WalkIcu(rest, kIcuWindow, sink);
    if (resumeAt < bounds.size()) {
        for (auto it = bounds.begin() + static_cast<std::ptrdiff_t>(resumeAt); it != bounds.end(); ++it)
            tail.push_back(*it + delta);
    }
    const std::size_t kept = static_cast<std::size_t>(restartAt - bounds.begin()) + 1;
    if (kept + tail.size() > bounds.capacity()) {
        std::vector<qsizetype> grown;
        grown.reserve(CapacityFor(kept + tail.size()));
        grown.assign(bounds.begin(), restartAt + 1);
        bounds = std::move(grown);
    } else {
        bounds.erase(restartAt + 1, bounds.end());
    }
    bounds.insert(bounds.end(), tail.begin(), tail.end());
}

qsizetype CharacterCount(QStringView text)
{
    if (IsLatin1(text)) {
        qsizetype count = text.size();
        const char16_t *units = text.utf16();
        for (qsizetype i = 1; i < text.size(); ++i)
            if (units[i] == u'\n' && units[i - 1] == u'\r')
                --count;
        return count;
    }
    qsizetype count = 0;
    WalkIcu(text, kIcuWindow, [&](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QStringView LeftCharacters(QStringView text, qsizetype limit)
{
    if (text.size() <= limit) // every character is at least one code unit
        return text;
    if (limit <= 0)
        return text.first(0);
    qsizetype end = 0;
    qsizetype count = 0;
    const auto sink = [&](qsizetype bound) {
        end = bound;
        return ++count < limit;
    };
    if (IsLatin1(text))
        WalkLatin1(text, sink);
    else
        WalkIcu(text, kIcuWindow, sink);
    return text.first(end);
}

std::vector<qsizetype> text_detail::CharacterBoundsInWindows(QStringView text, qsizetype window)
{
    return IcuBounds(text, window);
}
