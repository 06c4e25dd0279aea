// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Colour maths beside the gradient engine, plain C++ like it: blending in OKLab, the WCAG 2.x
// contrast ratio and the simulation of colour-vision deficiencies. All of it works on 8-bit sRGB
// TColor values; the top byte of a colour is ignored.
#pragma once

#include "gradient/gradient.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The space in which a run's steps are interpolated. Srgb is the engine's own arithmetic
// (BlendChannel, bit for bit); OkLab interpolates in Björn Ottosson's OKLab.
enum class TBlendSpace : std::uint8_t { Srgb = 0, OkLab = 1 };

// The OKLab coordinates L, a, b of an 8-bit sRGB colour (white is 1, 0, 0).
std::array<double, 3> OkLabOf(TColor color);

// Step i of the run from `from` to `to` over W steps (W >= 1, 0 <= i <= W; other values are
// clamped into range), interpolated in OKLab: both ends converted to OKLab, L, a and b each taken
// at weight t = i / W as (1 - t) * start + t * end, converted back to sRGB, each channel clamped
// to 0..255 and rounded to the nearest integer with halves to even. Step 0 gives `from` and step W
// gives `to` (the 8-bit round trip through OKLab is exact).
TColor OkLabStep(TColor from, TColor to, std::int32_t i, std::int32_t W);

// The colour sequence of BuildColorSequence (same positions, runs and steps) with every step
// taken in `space`. With TBlendSpace::Srgb it is BuildColorSequence's result.
std::vector<TCharColor> BuildColorSequence(std::int32_t textLength, TColor color1, TColor color2,
    TColor color3, TColor color4, TBlendType blendType, TBlendSpace space);

// The same sequence made again in `sequence`, in the memory it holds where that is enough (and
// not over four times too much), else in new memory with room for a quarter as many entries
// again: a sequence made anew at every keystroke in a long text then needs neither fresh memory
// nor a move of the whole.
void RebuildColorSequence(std::vector<TCharColor> &sequence, std::int32_t textLength, TColor color1,
    TColor color2, TColor color3, TColor color4, TBlendType blendType, TBlendSpace space);

// The colours of BuildColorSequence(textLength, ..., blendType, space), position by position,
// without holding them: Count() entries, handed out in order in blocks of the caller's size.
class TColorStream {
public:
    TColorStream(std::int32_t textLength, TColor color1, TColor color2, TColor color3, TColor color4,
        TBlendType blendType, TBlendSpace space);
    ~TColorStream();
    TColorStream(const TColorStream &) = delete;
    TColorStream &operator=(const TColorStream &) = delete;

    // The number of entries, that of BuildColorSequence's result.
    std::int64_t Count() const { return FCount; }
    // Writes the colours of the next positions, at most n of them, to out; returns how many
    // (0 once all Count() have been given).
    std::size_t Next(TColor *out, std::size_t n);

    struct TState;

private:
    std::int64_t FCount = 0;
    std::unique_ptr<TState> FState;
};

// --- Contrast (WCAG 2.x) ---------------------------------------------------------------------

// Relative luminance as WCAG 2.x defines it: each 8-bit channel c / 255 linearised
// (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4), then 0.2126 R + 0.7152 G + 0.0722 B.
// 0 for black, 1 for white.
double RelativeLuminance(TColor color);

// (L1 + 0.05) / (L2 + 0.05), L1 the lighter of the two: from 1 (equal luminance) to 21 (black on
// white). Symmetric in its arguments.
double ContrastRatio(TColor foreground, TColor background);

// The minimum ratio WCAG 2.x level AA asks of text: 3 for large text (18 points and more, or
// 14 points and more in bold), 4.5 for all other text.
double RequiredContrast(double pointSize, bool bold);

// A maximal run of consecutive characters whose contrast lies below a threshold.
struct TContrastRun {
    std::int32_t First; // position of its first character, counted from 1
    std::int32_t Last; // position of its last character
    double Worst; // the lowest ratio in the run
    friend bool operator==(const TContrastRun &, const TContrastRun &) = default;
};

// The contrast of a text's characters against a background.
struct TContrastReport {
    std::int32_t Characters = 0; // characters examined (entries past the text's end are not)
    double Lowest = 21; // the lowest ratio of any character; 21 when there is none
    std::int32_t Below = 0; // characters whose ratio is below the threshold
    std::vector<TContrastRun> Runs; // those characters, in runs
};

// Examines the entries of `sequence` whose positions lie within 1..textLength (the others stand
// for no character) against `background`; a character fails when its ratio is below `threshold`.
TContrastReport CheckContrast(
    const std::vector<TCharColor> &sequence, std::int32_t textLength, TColor background, double threshold);

// --- Colour-vision simulation ----------------------------------------------------------------

enum class TColorVision : std::uint8_t { Normal = 0, Protanopia, Deuteranopia, Tritanopia, Achromatopsia };

// The 3 x 3 matrix, applied to linear RGB (column vector), that simulates a colour-vision
// deficiency. The three dichromacies are the matrices of Machado, Oliveira and Fernandes, "A
// Physiologically-based Model for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009),
// at severity 1.0. Achromatopsia (rod monochromacy) replaces each colour by its luminance, with
// the Rec. 709 / sRGB weights 0.2126, 0.7152, 0.0722, in all three channels. Normal is the identity.
using TMatrix3 = std::array<std::array<double, 3>, 3>;
const TMatrix3 &ColorVisionMatrix(TColorVision vision);

// The colour as seen with the deficiency: sRGB decoded to linear RGB (IEC 61966-2-1), the matrix
// applied, each linear channel clamped to 0..1, encoded back to sRGB, scaled to 0..255 and rounded
// half to even. Normal returns the colour unchanged (top byte cleared).
TColor SimulateColorVision(TColor color, TColorVision vision);
