// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The formats of forums, games and terminals: bbcode, minimessage, mc-ampersand, mc-section,
// mc-json, ansi and ansi256.
#include "export/encoders.h"

#include <cstdio>
#include <cstdlib>

namespace OutputWriting {

namespace {

// Bold and italic count only together with IncludeFont, as in the HTML formats; the encoders below
// ask these two functions, not the options.
bool Bold(const TOutputDescription &d)
{
    return d.Options.IncludeFont && d.Options.Bold;
}
bool Italic(const TOutputDescription &d)
{
    return d.Options.IncludeFont && d.Options.Italic;
}

// C0 controls and DEL, which a terminal would obey, become U+FFFD; so do the C1 controls.
const TEscapes &TerminalEscapes()
{
    // Built once, on first use, and shared by both terminal formats. Tab and line feed are among
    // the controls replaced.
    static const TEscapes escapes = [] {
        TEscapes e;
        for (int c = 0; c < 0x20; ++c)
            e.Ascii[static_cast<std::size_t>(c)] = "\xEF\xBF\xBD"sv;
        e.Ascii[0x7F] = "\xEF\xBF\xBD"sv;
        e.ReplaceC1 = true;
        return e.Finish();
    }();
    return escapes;
}

} // namespace

char *EncodeBBCode(const TOutputDescription &d, TWriter &w, char *out)
{
    // An opening bracket always ends its element, so that text never forms a tag: after it comes
    // "[/color]".
    out = w.Room(out, WrapperBound(d));
    if (d.Options.IncludeFont) {
        QString name = d.Options.FontName;
        // A closing bracket in the name would end the font tag early, so brackets are dropped:
        // A[1] is written as A1.
        name.remove(u'[').remove(u']');
        out = Put(out, "[font="sv);
        out = PutText(out, name);
        *out++ = ']';
    }
    if (Bold(d))
        out = Put(out, "[b]"sv);
    if (Italic(d))
        out = Put(out, "[i]"sv);
    // In one colour, the text a[b gives two elements, a[ and b. The head takes 15 of its 16 bytes
    // and the tail all 8, so a longer tag needs larger bounds.
    out = WriteEntries<16, 8>(d, w, out, { .EndsRun = u'[' }, kNoEscapes, [](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), "[color=#"sv);
        at = PutHex(at, color);
        *at++ = ']';
        pieces.EndHead(at);
        pieces.EndTail(Put(pieces.TailBegin(), "[/color]"sv));
    });
    if (Italic(d))
        out = Put(out, "[/i]"sv);
    if (Bold(d))
        out = Put(out, "[/b]"sv);
    if (d.Options.IncludeFont)
        out = Put(out, "[/font]"sv);
    return out;
}

char *EncodeMiniMessage(const TOutputDescription &d, TWriter &w, char *out)
{
    // The backslash is escaped along with the angle bracket: left single at the end of a run, it
    // would escape the bracket of the next colour tag.
    static const TEscapes escapes = [] {
        TEscapes e;
        e.Ascii['<'] = "\\<"sv;
        e.Ascii['\\'] = "\\\\"sv;
        return e.Finish();
    }();
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "<b>"sv);
    if (Italic(d))
        out = Put(out, "<i>"sv);
    // There is no tail: a colour holds until the next colour tag, and bold and italic, opened once
    // in front, stay on to the end.
    return WriteEntries<16, 0>(d, w, out, {}, escapes, [](TColor color, auto &pieces) {
        char *at = pieces.HeadBegin();
        *at++ = '<';
        *at++ = '#';
        at = PutHex(at, color, kLowerHexPairs);
        *at++ = '>';
        pieces.EndHead(at);
    });
}

char *EncodeMcAmpersand(const TOutputDescription &d, TWriter &w, char *out)
{
    // An ampersand always ends its run: after it comes the next colour code or the end, never a
    // character that would make a code of it.
    const std::string_view styles = Bold(d) ? (Italic(d) ? "&l&o"sv : "&l"sv) : (Italic(d) ? "&o"sv : ""sv);
    // In the game a colour code clears bold and italic, so the style codes follow the colour in
    // every run: bold #FF8000 starts with &#FF8000&l.
    return WriteEntries<16, 0>(
        d, w, out, { .EndsRun = u'&' }, kNoEscapes, [styles](TColor color, auto &pieces) {
            char *at = pieces.HeadBegin();
            *at++ = '&';
            *at++ = '#';
            at = PutHex(at, color);
            pieces.EndHead(Put(at, styles));
        });
}

char *EncodeMcSection(const TOutputDescription &d, TWriter &w, char *out)
{
    // The game reads every section sign as the start of a code, so one of the text cannot be shown:
    // it becomes U+FFFD.
    static const TEscapes escapes = [] {
        TEscapes e;
        e.Replace = u'\u00A7';
        return e.Finish();
    }();
    const std::string_view styles
        = Bold(d) ? (Italic(d) ? "\u00A7l\u00A7o"sv : "\u00A7l"sv) : (Italic(d) ? "\u00A7o"sv : ""sv);
    return WriteEntries<32, 0>(d, w, out, {}, escapes, [styles](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), "\u00A7x"sv);
        char hex[6];
        // The six digits go to a buffer first because each needs a section sign of its own:
        // #FF8000 becomes §x§f§f§8§0§0§0. With both styles the head is 27 bytes, as the sign takes
        // two in UTF-8.
        PutHex(hex, color, kLowerHexPairs);
        for (char digit : hex) {
            at = Put(at, "\u00A7"sv);
            *at++ = digit;
        }
        pieces.EndHead(Put(at, styles));
    });
}

char *EncodeMcJson(const TOutputDescription &d, TWriter &w, char *out)
{
    static const TEscapes escapes = [] {
        static char controls[32][7];
        TEscapes e;
        for (int c = 0; c < 0x20; ++c) {
            std::snprintf(controls[c], sizeof controls[c], "\\u%04x", c);
            e.Ascii[static_cast<std::size_t>(c)] = std::string_view(controls[c], 6);
        }
        e.Ascii['"'] = "\\\""sv;
        e.Ascii['\\'] = "\\\\"sv;
        return e.Finish();
    }();
    const std::string_view styles = Bold(d)
        ? (Italic(d) ? R"(,"bold":true,"italic":true)"sv : R"(,"bold":true)"sv)
        : (Italic(d) ? R"(,"italic":true)"sv : ""sv);
    out = w.Room(out, kWrapperBytes);
    // Past this test there is at least one element, which the end of the function relies on when
    // it overwrites the last comma.
    if (!HasCharacterEntry(d)) // the game refuses an empty "extra"
        return Put(out, R"({"text":""})"sv);
    out = Put(out, R"({"text":"","extra":[)"sv);
    // Every element ends with a comma; the last one, still in the buffer (the writer hands bytes
    // on only when it makes room for more), becomes the end of the list.
    out = WriteEntries<16, 48>(d, w, out, {}, escapes, [styles](TColor color, auto &pieces) {
        pieces.EndHead(Put(pieces.HeadBegin(), R"({"text":")"sv));
        // The colour follows the text, so it belongs to the tail. With both styles the tail is 47
        // bytes, one below its bound.
        char *at = Put(pieces.TailBegin(), R"(","color":"#)"sv);
        at = PutHex(at, color, kLowerHexPairs);
        *at++ = '"';
        at = Put(at, styles);
        *at++ = '}';
        *at++ = ',';
        pieces.EndTail(at);
    });
    out[-1] = ']';
    *out++ = '}';
    return out;
}

char *EncodeAnsi(const TOutputDescription &d, TWriter &w, char *out)
{
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "\x1b[1m"sv);
    if (Italic(d))
        out = Put(out, "\x1b[3m"sv);
    // These sequences set the foreground colour alone, so bold and italic last until the reset at
    // the end, which keeps all styling out of later terminal output.
    out = WriteEntries<24, 0>(d, w, out, {}, TerminalEscapes(), [](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), "\x1b[38;2;"sv);
        at = PutByteDecimal(at, RedOf(color));
        *at++ = ';';
        at = PutByteDecimal(at, GreenOf(color));
        *at++ = ';';
        at = PutByteDecimal(at, BlueOf(color));
        *at++ = 'm';
        pieces.EndHead(at);
    });
    return Put(out, "\x1b[0m"sv);
}

char *EncodeAnsi256(const TOutputDescription &d, TWriter &w, char *out)
{
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "\x1b[1m"sv);
    if (Italic(d))
        out = Put(out, "\x1b[3m"sv);
    out = WriteEntries<16, 0>(d, w, out, {}, TerminalEscapes(), [](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), "\x1b[38;5;"sv);
        at = PutByteDecimal(at, NearestXterm256(color));
        *at++ = 'm';
        pieces.EndHead(at);
    });
    return Put(out, "\x1b[0m"sv);
}

} // namespace OutputWriting

namespace {
constexpr int kCubeLevels[6] = { 0, 95, 135, 175, 215, 255 };
}

// Takes the closer, by squared RGB distance, of the best cube colour and the best grey. #FF8000
// picks levels 5, 2 and 0, so cube is 5*36 + 2*6 + 0 = 192 at distance 49, and the result is 208.
// #808080 matches grey 12 exactly and gives 244.
int NearestXterm256(TColor color)
{
    const int channels[3] = { RedOf(color), GreenOf(color), BlueOf(color) };
    int cube = 0;
    int cubeDistance = 0;
    for (int channel : channels) {
        int best = 0;
        // The strict comparison keeps the lower level on a tie: 115 lies 20 from both 95 and 135
        // and takes 95.
        for (int level = 1; level < 6; ++level)
            if (std::abs(kCubeLevels[level] - channel) < std::abs(kCubeLevels[best] - channel))
                best = level;
        cube = cube * 6 + best;
        cubeDistance += (kCubeLevels[best] - channel) * (kCubeLevels[best] - channel);
    }
    int grey = 0;
    int greyDistance = -1;
    for (int k = 0; k < 24; ++k) {
        const int value = 8 + 10 * k;
        int distance = 0;
        for (int channel : channels)
            distance += (value - channel) * (value - channel);
        if (greyDistance < 0 || distance < greyDistance) {
            grey = k;
            greyDistance = distance;
        }
    }
    // On equal distances the cube wins. Indexes 0 to 15 are never returned, as terminals let users
    // change those colours.
    return greyDistance < cubeDistance ? 232 + grey : 16 + cube;
}

TColor Xterm256Color(int index)
{
    // Indexes below 16 are read as 16, black, and those above 255 as the lightest grey, 238 in
    // each channel.
    index = std::clamp(index, 16, 255);
    if (index >= 232) {
        const int value = 8 + 10 * (index - 232);
        return MakeColor(value, value, value);
    }
    const int cube = index - 16;
    // Takes apart the base-6 number built in NearestXterm256: index 208 leaves 192, hence levels
    // 5, 2 and 0 and the colour 255, 135, 0.
    return MakeColor(kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]);
}
