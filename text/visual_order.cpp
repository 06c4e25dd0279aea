// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/visual_order.h"

#include <QChar>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>

namespace {

// Join-causing characters such as the zero-width joiner, and transparent marks, fall to the
// default, so an emoji ZWJ sequence does not count as joined letters.
bool Joins(UChar32 c)
{
    switch (u_getIntPropertyValue(c, UCHAR_JOINING_TYPE)) {
    case U_JT_DUAL_JOINING:
    case U_JT_LEFT_JOINING:
    case U_JT_RIGHT_JOINING:
        return true;
    default:
        return false;
    }
}

bool NeedsBidi(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
        return true;
    default:
        break;
    }
    // Direction alone would miss joining scripts written left to right: Mongolian letters have a
    // left-to-right class but still take their shape from their neighbours.
    return Joins(c);
}

// Whether any code point of text at or above U+0590 (below it nothing is right-to-left or
// joining) satisfies test.
template<typename TTest> bool AnyFrom0590(QStringView text, TTest test)
{
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (units[i] < 0x0590) {
            ++i;
            continue;
        }
        UChar32 c = units[i];
        // Testing i + 1 < size first keeps a high surrogate at the very end from reading past the
        // text. An unpaired surrogate is tested as its own code point and advances by one unit.
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            c = static_cast<UChar32>(QChar::surrogateToUcs4(units[i], units[i + 1]));
            i += 2;
        } else {
            ++i;
        }
        if (test(c))
            return true;
    }
    return false;
}

struct TBidiCloser {
    void operator()(UBiDi *bidi) const { ubidi_close(bidi); }
};

} // namespace

bool NeedsBidiLayout(QStringView text)
{
    return AnyFrom0590(text, NeedsBidi);
}

bool JoinsLetters(QStringView text)
{
    return AnyFrom0590(text, Joins);
}

std::vector<qsizetype> VisualOrder(
    QStringView text, const std::vector<qsizetype> &bounds, std::vector<unsigned char> *levels)
{
    // bounds holds one offset more than there are characters, so both an empty vector and the
    // single offset 0 of an empty text give a count of 0.
    const qsizetype count = bounds.empty() ? 0 : static_cast<qsizetype>(bounds.size()) - 1;
    std::vector<qsizetype> order(static_cast<std::size_t>(count));
    // Logical order is filled in first because each early return below hands it back as the
    // result.
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Level 0 (left to right) for each character matches that fallback order, so the caller's
    // vector has count entries even when ICU fails.
    if (levels)
        levels->assign(static_cast<std::size_t>(count), 0);
    if (count == 0 || text.size() > std::numeric_limits<std::int32_t>::max())
        return order;

    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<std::int32_t>(text.size());
    const std::unique_ptr<UBiDi, TBidiCloser> bidi(ubidi_openSized(length, 0, &status));
    // ICU calls do nothing once status holds a failure, so the check below also covers a failed
    // open. The fixed level UBIDI_LTR keeps a line that starts with Hebrew in a left-to-right
    // paragraph.
    ubidi_setPara(
        bidi.get(), reinterpret_cast<const UChar *>(text.utf16()), length, UBIDI_LTR, nullptr, &status);
    if (U_FAILURE(status))
        return order;
    const UBiDiLevel *unitLevels = ubidi_getLevels(bidi.get(), &status);
    if (U_FAILURE(status) || !unitLevels)
        return order;
    std::vector<UBiDiLevel> clusterLevels(static_cast<std::size_t>(count));
    // One level per character, not per code unit, lets the reordering move a letter and its
    // combining marks as a whole. Each bounds[k] before the last must lie inside the text.
    for (qsizetype k = 0; k < count; ++k)
        clusterLevels[static_cast<std::size_t>(k)] = unitLevels[bounds[static_cast<std::size_t>(k)]];
    if (levels)
        levels->assign(clusterLevels.begin(), clusterLevels.end());
    if (count > std::numeric_limits<std::int32_t>::max())
        return order;
    std::vector<std::int32_t> map(static_cast<std::size_t>(count));
    // Runs are reversed from the highest level down to the lowest odd one, and map[v] receives the
    // logical index shown at place v. Levels 0 1 1 2 2 first swap the last two, then reverse the
    // last four, giving 0 3 4 2 1.
    ubidi_reorderVisual(clusterLevels.data(), static_cast<std::int32_t>(count), map.data());
    for (qsizetype v = 0; v < count; ++v)
        order[static_cast<std::size_t>(v)] = map[static_cast<std::size_t>(v)];
    return order;
}

std::vector<qsizetype> VisualOrder(QStringView text, const std::vector<qsizetype> &bounds)
{
    return VisualOrder(text, bounds, nullptr);
}
