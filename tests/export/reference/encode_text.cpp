// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The formats of forums, games and terminals: bbcode, minimessage, mc-ampersand, mc-section,
// mc-json, ansi and ansi256.
#include "reference/writer.h"

#include <cstdio>
#include <cstdlib>

namespace ReferenceWriting {

namespace {

// Every run with room for `perRun` fixed bytes and its text escaped.
template<typename Write>
char *ForEachRun(
    const TReferenceInput &d, TWriter &w, char *out, TRunRules rules, qsizetype perRun, Write &&write)
{
    // The write callbacks do not check for room themselves, so perRun must cover all the fixed
    // bytes that a callback can put out for one run. Recount it whenever a tag or code changes.
    return WriteRuns(d, w, out, rules, perRun, kMaxBytesPerUnit, std::forward<Write>(write));
}

bool Bold(const TReferenceInput &d)
{
    // The style counts only together with IncludeFont; the flag alone writes nothing.
    return d.Options.IncludeFont && d.Options.Bold;
}
bool Italic(const TReferenceInput &d)
{
    return d.Options.IncludeFont && d.Options.Italic;
}

// C0 controls and DEL, which a terminal would obey, become U+FFFD; so do the C1 controls.
const TEscapes &TerminalEscapes()
{
    static const TEscapes escapes = [] {
        TEscapes e;
        // Tab and newline are in this range too, so the text cannot move the cursor.
        for (int c = 0; c < 0x20; ++c)
            e.Ascii[static_cast<std::size_t>(c)] = "\xEF\xBF\xBD"sv;
        e.Ascii[0x7F] = "\xEF\xBF\xBD"sv;
        // The table ends at 0x7F, so the C1 range needs this flag, which PutText checks for units
        // from 0x80 up.
        e.ReplaceC1 = true;
        return e;
    }();
    return escapes;
}

} // namespace

// Opens font, bold and italic in that order and closes them in reverse, so that the tags nest. The
// runs between them each carry their own colour tag.
char *EncodeBBCode(const TReferenceInput &d, TWriter &w, char *out)
{
    // An opening bracket always ends its element, so that text never forms a tag: after it comes
    // "[/color]".
    out = w.Room(out, WrapperBound(d, 0));
    if (d.Options.IncludeFont) {
        QString name = d.Options.FontName;
        // A bracket in the name would end the font tag early: "A]B" is written as "AB".
        name.remove(u'[').remove(u']');
        out = Put(out, "[font="sv);
        out = PutText(out, name);
        *out++ = ']';
    }
    if (Bold(d))
        out = Put(out, "[b]"sv);
    if (Italic(d))
        out = Put(out, "[i]"sv);
    // The opening tag takes 8 + 6 + 1 = 15 bytes and the closing one 8. With merging, "a[b" in one
    // colour is written as two runs, "a[" and "b".
    out = ForEachRun(d, w, out, { .EndsRun = u'[' }, 16 + 8,
        [](char *at, const char16_t *first, const char16_t *last, TColor color) {
            at = Put(at, "[color=#"sv);
            at = PutHex(at, color);
            *at++ = ']';
            at = PutText(at, first, last);
            return Put(at, "[/color]"sv);
        });
    // The closing tags need at most 4 + 4 + 7 = 15 bytes. WriteRuns keeps 64 free after each run
    // for them, and without runs the room made at the start still holds.
    if (Italic(d))
        out = Put(out, "[/i]"sv);
    if (Bold(d))
        out = Put(out, "[/b]"sv);
    if (d.Options.IncludeFont)
        out = Put(out, "[/font]"sv);
    return out;
}

char *EncodeMiniMessage(const TReferenceInput &d, TWriter &w, char *out)
{
    static const TEscapes escapes = [] {
        TEscapes e;
        e.Ascii['<'] = "\\<"sv;
        // Without this, a backslash at the end of a run would escape the < of the next colour tag.
        e.Ascii['\\'] = "\\\\"sv;
        return e;
    }();
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "<b>"sv);
    if (Italic(d))
        out = Put(out, "<i>"sv);
    // The 9 bytes are "<#", six digits and ">". No tag is closed: the next colour simply takes
    // over.
    return ForEachRun(
        d, w, out, {}, 9, [](char *at, const char16_t *first, const char16_t *last, TColor color) {
            *at++ = '<';
            *at++ = '#';
            at = PutHex(at, color, kLowerHexPairs);
            *at++ = '>';
            return PutText(at, first, last, &escapes);
        });
}

char *EncodeMcAmpersand(const TReferenceInput &d, TWriter &w, char *out)
{
    // An ampersand always ends its run: after it comes the next colour code or the end, never a
    // character that would make a code of it.
    const std::string_view styles = Bold(d) ? (Italic(d) ? "&l&o"sv : "&l"sv) : (Italic(d) ? "&o"sv : ""sv);
    // The colour code takes 8 bytes and the styles at most 4. WriteRuns makes the room for each
    // run, and nothing is written outside the runs, so no wrapper room is asked for.
    return ForEachRun(d, w, out, { .EndsRun = u'&' }, 8 + 4,
        [styles](char *at, const char16_t *first, const char16_t *last, TColor color) {
            *at++ = '&';
            *at++ = '#';
            at = PutHex(at, color);
            // The styles follow every colour code, because in the game a colour code resets them.
            at = Put(at, styles);
            return PutText(at, first, last);
        });
}

char *EncodeMcSection(const TReferenceInput &d, TWriter &w, char *out)
{
    // The game reads every section sign as the start of a code, so one of the text cannot be shown:
    // it becomes U+FFFD.
    static const TEscapes escapes = [] {
        TEscapes e;
        // The section sign lies above ASCII, so it goes through Replace and not through the table.
        e.Replace = u'\u00A7';
        return e;
    }();
    const std::string_view styles
        = Bold(d) ? (Italic(d) ? "\u00A7l\u00A7o"sv : "\u00A7l"sv) : (Italic(d) ? "\u00A7o"sv : ""sv);
    // A section sign is two bytes in UTF-8: "§x" takes 3 and six digits with their signs 18, which
    // makes 21; two styles add 6.
    return ForEachRun(
        d, w, out, {}, 21 + 6, [styles](char *at, const char16_t *first, const char16_t *last, TColor color) {
            at = Put(at, "\u00A7x"sv);
            // The digits go to a small buffer first, since each needs its own section sign: 00ff00
            // becomes §0§0§f§f§0§0 after the "§x".
            char hex[6];
            PutHex(hex, color, kLowerHexPairs);
            for (char digit : hex) {
                at = Put(at, "\u00A7"sv);
                *at++ = digit;
            }
            at = Put(at, styles);
            return PutText(at, first, last, &escapes);
        });
}

char *EncodeMcJson(const TReferenceInput &d, TWriter &w, char *out)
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
        return e;
    }();
    const std::string_view styles = Bold(d)
        ? (Italic(d) ? R"(,"bold":true,"italic":true)"sv : R"(,"bold":true)"sv)
        : (Italic(d) ? R"(,"italic":true)"sv : ""sv);
    out = w.Room(out, kWrapperBytes);
    // Kept so that the opening can be overwritten if no run follows. Once a run is written the
    // buffer may have moved, and this pointer must no longer be used.
    char *start = out;
    out = Put(out, R"({"text":"","extra":[)"sv);
    bool any = false;
    // The fixed pieces, with the comma, come to 30 bytes and both styles to 26, within the 64
    // asked for.
    out = ForEachRun(
        d, w, out, {}, 32 + 32, [&](char *at, const char16_t *first, const char16_t *last, TColor color) {
            // The comma goes before every object but the first, so none trails at the end.
            if (any)
                *at++ = ',';
            any = true;
            at = Put(at, R"({"text":")"sv);
            at = PutText(at, first, last, &escapes);
            at = Put(at, R"(","color":"#)"sv);
            at = PutHex(at, color, kLowerHexPairs);
            *at++ = '"';
            at = Put(at, styles);
            *at++ = '}';
            return at;
        });
    if (!any) // the game refuses an empty "extra"; nothing was handed on yet
        return Put(start, R"({"text":""})"sv);
    return Put(out, "]}"sv);
}

char *EncodeAnsi(const TReferenceInput &d, TWriter &w, char *out)
{
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "\x1b[1m"sv);
    if (Italic(d))
        out = Put(out, "\x1b[3m"sv);
    // Seven bytes of prefix, three numbers of up to three digits, two semicolons and the "m" make
    // 19.
    out = ForEachRun(
        d, w, out, {}, 19, [](char *at, const char16_t *first, const char16_t *last, TColor color) {
            at = Put(at, "\x1b[38;2;"sv);
            at = PutByteDecimal(at, RedOf(color));
            *at++ = ';';
            at = PutByteDecimal(at, GreenOf(color));
            *at++ = ';';
            at = PutByteDecimal(at, BlueOf(color));
            *at++ = 'm';
            return PutText(at, first, last, &TerminalEscapes());
        });
    // Written even for an empty text; it ends the colour as well as bold and italic.
    return Put(out, "\x1b[0m"sv);
}

char *EncodeAnsi256(const TReferenceInput &d, TWriter &w, char *out)
{
    out = w.Room(out, kWrapperBytes);
    if (Bold(d))
        out = Put(out, "\x1b[1m"sv);
    if (Italic(d))
        out = Put(out, "\x1b[3m"sv);
    TColor lastColor = 0;
    // The pair starts out matching, colour 0 with its own index, so a first run in black is right
    // without another search.
    int lastIndex = NearestXterm256(0);
    out = ForEachRun(
        d, w, out, {}, 11, [&](char *at, const char16_t *first, const char16_t *last, TColor color) {
            // Neighbouring runs of one colour reuse the index, and the palette is searched only
            // when the colour changes.
            if (color != lastColor) {
                lastColor = color;
                lastIndex = NearestXterm256(color);
            }
            at = Put(at, "\x1b[38;5;"sv);
            at = PutByteDecimal(at, lastIndex);
            *at++ = 'm';
            return PutText(at, first, last, &TerminalEscapes());
        });
    return Put(out, "\x1b[0m"sv);
}

} // namespace ReferenceWriting
