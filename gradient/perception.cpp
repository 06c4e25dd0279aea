// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradient/perception.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3 {
    double X, Y, Z;
};

Vec3 Apply(const TMatrix3 &m, const Vec3 &v)
{
    return { m[0][0] * v.X + m[0][1] * v.Y + m[0][2] * v.Z, m[1][0] * v.X + m[1][1] * v.Y + m[1][2] * v.Z,
        m[2][0] * v.X + m[2][1] * v.Y + m[2][2] * v.Z };
}

// sRGB's transfer function (IEC 61966-2-1). For 8-bit values the breakpoint 0.04045 and WCAG's
// 0.03928 select the same branch: no channel value lies between them.
double DecodeChannel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double EncodeChannel(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// The linear value of every 8-bit channel value.
const std::array<double, 256> &LinearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t {};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = DecodeChannel(v / 255.0);
        return t;
    }();
    return table;
}

Vec3 Linear(TColor color)
{
    const auto &t = LinearTable();
    return { t[static_cast<std::size_t>(RedOf(color))], t[static_cast<std::size_t>(GreenOf(color))],
        t[static_cast<std::size_t>(BlueOf(color))] };
}

// A linear channel back to 8 bits: clamped to 0..1, encoded, scaled, rounded half to even
// (nearbyint in the default rounding mode).
int ToByte(double linear)
{
    const double encoded = EncodeChannel(std::clamp(linear, 0.0, 1.0)) * 255.0;
    return static_cast<int>(std::nearbyint(std::clamp(encoded, 0.0, 255.0)));
}

TColor FromLinear(const Vec3 &v)
{
    return MakeColor(ToByte(v.X), ToByte(v.Y), ToByte(v.Z));
}

// OKLab, as Björn Ottosson defines it ("A perceptual color space for image processing", 2020):
// linear sRGB to cone responses (M1), cube root, then to L, a, b (M2); and the inverse matrices.
constexpr TMatrix3 kRgbToLms { { { 0.4122214708, 0.5363325363, 0.0514459929 },
    { 0.2119034982, 0.6806995451, 0.1073969566 }, { 0.0883024619, 0.2817188376, 0.6299787005 } } };
constexpr TMatrix3 kLmsToLab { { { 0.2104542553, 0.7936177850, -0.0040720468 },
    { 1.9779984951, -2.4285922050, 0.4505937099 }, { 0.0259040371, 0.7827717662, -0.8086757660 } } };
constexpr TMatrix3 kLabToLms { { { 1.0, 0.3963377774, 0.2158037573 }, { 1.0, -0.1055613458, -0.0638541728 },
    { 1.0, -0.0894841775, -1.2914855480 } } };
constexpr TMatrix3 kLmsToRgb { { { 4.0767416621, -3.3077115913, 0.2309699292 },
    { -1.2684380046, 2.6097574011, -0.3413193965 }, { -0.0041960863, -0.7034186147, 1.7076147010 } } };

Vec3 ToOkLab(TColor color)
{
    const Vec3 lms = Apply(kRgbToLms, Linear(color));
    return Apply(kLmsToLab, { std::cbrt(lms.X), std::cbrt(lms.Y), std::cbrt(lms.Z) });
}

TColor FromOkLab(const Vec3 &lab)
{
    const Vec3 root = Apply(kLabToLms, lab);
    return FromLinear(
        Apply(kLmsToRgb, { root.X * root.X * root.X, root.Y * root.Y * root.Y, root.Z * root.Z * root.Z }));
}

// Machado, Oliveira and Fernandes 2009, severity 1.0, as published in their table of matrices.
constexpr TMatrix3 kIdentity { { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
constexpr TMatrix3 kProtanopia { { { 0.152286, 1.052583, -0.204868 }, { 0.114503, 0.786281, 0.099216 },
    { -0.003882, -0.048116, 1.051998 } } };
constexpr TMatrix3 kDeuteranopia { { { 0.367322, 0.860646, -0.227968 }, { 0.280085, 0.672501, 0.047413 },
    { -0.011820, 0.042940, 0.968881 } } };
constexpr TMatrix3 kTritanopia { { { 1.255528, -0.076749, -0.178779 }, { -0.078411, 0.930809, 0.147602 },
    { 0.004733, 0.691367, 0.303900 } } };
// Luminance (Rec. 709 weights) in every channel.
constexpr TMatrix3 kAchromatopsia { { { 0.2126, 0.7152, 0.0722 }, { 0.2126, 0.7152, 0.0722 },
    { 0.2126, 0.7152, 0.0722 } } };

} // namespace

std::array<double, 3> OkLabOf(TColor color)
{
    const Vec3 lab = ToOkLab(color);
    return { lab.X, lab.Y, lab.Z };
}

TColor OkLabStep(TColor from, TColor to, std::int32_t i, std::int32_t W)
{
    W = std::max(W, 1);
    i = std::clamp(i, 0, W);
    // A sequence asks for the steps of one run after another: the ends' coordinates are kept.
    thread_local TColor lastFrom = 0, lastTo = 0;
    thread_local Vec3 a = ToOkLab(0), b = ToOkLab(0);
    from &= 0xFFFFFFu;
    to &= 0xFFFFFFu;
    if (from != lastFrom) {
        a = ToOkLab(from);
        lastFrom = from;
    }
    if (to != lastTo) {
        b = ToOkLab(to);
        lastTo = to;
    }
    const double t = static_cast<double>(i) / static_cast<double>(W);
    const double u = 1.0 - t;
    return FromOkLab({ u * a.X + t * b.X, u * a.Y + t * b.Y, u * a.Z + t * b.Z });
}

double RelativeLuminance(TColor color)
{
    const Vec3 v = Linear(color);
    return 0.2126 * v.X + 0.7152 * v.Y + 0.0722 * v.Z;
}

double ContrastRatio(TColor foreground, TColor background)
{
    const double a = RelativeLuminance(foreground);
    const double b = RelativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double RequiredContrast(double pointSize, bool bold)
{
    const bool large = pointSize >= 18 || (bold && pointSize >= 14);
    return large ? 3.0 : 4.5;
}

TContrastReport CheckContrast(
    const std::vector<TCharColor> &sequence, std::int32_t textLength, TColor background, double threshold)
{
    TContrastReport report;
    const double backgroundLuminance = RelativeLuminance(background);
    // Neighbours of one run mostly share their colour, and the alternating types take turns
    // between two runs: the ratios of the last two colours are kept.
    TColor seen[2] = { 0, 0 };
    double seenRatio[2] = { 0, 0 };
    bool known[2] = { false, false };
    int older = 0;
    const std::size_t size = sequence.size();
    for (std::size_t k = 0; k < size;) {
        const TCharColor &entry = sequence[k];
        if (entry.Position < 1 || entry.Position > textLength) {
            ++k;
            continue;
        }
        const TColor color = entry.Color & 0xFFFFFFu;
        // The stretch of entries after it that colour the next characters the same: one look at
        // the colour for all of them (a gradient over a long text keeps a colour for thousands).
        std::size_t end = k + 1;
        std::int32_t last = entry.Position;
        while (end < size && last < textLength && sequence[end].Position == last + 1
            && (sequence[end].Color & 0xFFFFFFu) == color) {
            ++last;
            ++end;
        }
        const auto count = static_cast<std::int32_t>(end - k);
        k = end;
        double ratio;
        if (known[0] && seen[0] == color) {
            ratio = seenRatio[0];
        } else if (known[1] && seen[1] == color) {
            ratio = seenRatio[1];
        } else {
            const double l = RelativeLuminance(color);
            ratio = (std::max(l, backgroundLuminance) + 0.05) / (std::min(l, backgroundLuminance) + 0.05);
            seen[older] = color;
            seenRatio[older] = ratio;
            known[older] = true;
            older = 1 - older;
        }
        report.Characters += count;
        report.Lowest = std::min(report.Lowest, ratio);
        if (!(ratio < threshold))
            continue;
        report.Below += count;
        if (!report.Runs.empty() && std::int64_t { report.Runs.back().Last } + 1 == entry.Position) {
            report.Runs.back().Last = last;
            report.Runs.back().Worst = std::min(report.Runs.back().Worst, ratio);
        } else {
            report.Runs.push_back({ entry.Position, last, ratio });
        }
    }
    return report;
}

const TMatrix3 &ColorVisionMatrix(TColorVision vision)
{
    switch (vision) {
    case TColorVision::Protanopia:
        return kProtanopia;
    case TColorVision::Deuteranopia:
        return kDeuteranopia;
    case TColorVision::Tritanopia:
        return kTritanopia;
    case TColorVision::Achromatopsia:
        return kAchromatopsia;
    case TColorVision::Normal:
        break;
    }
    return kIdentity;
}

TColor SimulateColorVision(TColor color, TColorVision vision)
{
    if (vision == TColorVision::Normal)
        return color & 0xFFFFFFu;
    return FromLinear(Apply(ColorVisionMatrix(vision), Linear(color)));
}
