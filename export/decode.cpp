// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/decode.h"

#include "gradient/color_hex.h"
#include "text/characters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// One colour over a stretch of text, as the run formats write it.
struct TRun {
    // Already unescaped, and possibly several characters long or empty; DecodeOutput splits it
    // into characters.
    QString Text;
    TColor Color;
};

// The result of one format's decoder: the runs, and the record where there is one.
struct TParsed {
    // In text order, so that joining their texts gives the decoded text.
    std::vector<TRun> Runs;
    // Filled by DecodeFont and DecodeSpanFamily when the output opens with a record tag; the other
    // decoders leave it unset.
    std::optional<TDecodedRecord> Record;
    // font's TYPE is always 0: the type is found from the colours of all its elements, those past
    // the end of the text included.
    bool RecordBlendFromSequence = false;
    // Filled by DecodeFont alone, with one entry per colour element, so it can be longer than
    // Runs, which skips elements without text.
    std::vector<TColor> ElementColors;
};

// DecodeOutput has checked that the whole input is valid UTF-8, and the decoders cut it at
// delimiters made of whole characters, so no character is split between two conversions.
QString Utf8(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// On a mismatch s stays as it was, which lets callers try alternatives in a row or skip an
// optional part by ignoring the result.
bool Eat(std::string_view &s, std::string_view prefix)
{
    if (!s.starts_with(prefix))
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

// The counterpart of Eat for closing tags. Wrappers are peeled from both ends before their content
// is read, so the content loops can simply run until s is empty.
bool EatBack(std::string_view &s, std::string_view suffix)
{
    if (!s.ends_with(suffix))
        return false;
    s.remove_suffix(suffix.size());
    return true;
}

// Six hex digits RRGGBB at the start of s, taken off it.
std::optional<TColor> EatHex(std::string_view &s)
{
    // substr shortens the piece when fewer than six bytes are left, so a truncated input needs no
    // length check here.
    const std::optional<TColor> color = ParseHexColor(s.substr(0, 6));
    if (color)
        s.remove_prefix(6);
    return color;
}

// A decimal integer at the start of s (with an optional minus sign), taken off it.
std::optional<std::int64_t> EatInteger(std::string_view &s)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Leading blanks, a plus sign and a number too large for 64 bits all end here, with s
    // unchanged.
    if (error != std::errc() || end == s.data())
        return std::nullopt;
    s.remove_prefix(static_cast<std::size_t>(end - s.data()));
    return value;
}

// Everything of s up to `stop`, taken off it together with `stop`.
std::optional<std::string_view> EatUntil(std::string_view &s, std::string_view stop)
{
    // The first occurrence counts. If there is none, s is left whole.
    const std::size_t at = s.find(stop);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = s.substr(0, at);
    s.remove_prefix(at + stop.size());
    return before;
}

// HTML text or attribute value as our HTML formats escape it: &amp; &lt; &gt; &quot; (and
// numeric references, which other writers use). A raw < or " is not ours.
std::optional<QString> UnescapeHtml(std::string_view s)
{
    QString out;
    // UTF-16 never needs more units than UTF-8 needs bytes, and references only shrink, so this is
    // enough room.
    out.reserve(static_cast<qsizetype>(s.size()));
    while (!s.empty()) {
        // A raw > is not searched for and passes as plain text; the three bytes that are found
        // either start a reference or end the decoding.
        const std::size_t at = s.find_first_of("&<\"");
        out += Utf8(s.substr(0, at));
        if (at == std::string_view::npos)
            break;
        s.remove_prefix(at);
        if (s[0] != '&')
            return std::nullopt;
        if (Eat(s, "&amp;"sv))
            out += u'&';
        else if (Eat(s, "&lt;"sv))
            out += u'<';
        else if (Eat(s, "&gt;"sv))
            out += u'>';
        else if (Eat(s, "&quot;"sv))
            out += u'"';
        else if (Eat(s, "&#"sv)) {
            const bool hex = Eat(s, "x"sv) || Eat(s, "X"sv);
            const auto end = s.find(';');
            // The digits must be closed by a semicolon, and "&#;" without digits is refused.
            if (end == std::string_view::npos || end == 0)
                return std::nullopt;
            std::uint32_t code = 0;
            const auto [p, error] = std::from_chars(s.data(), s.data() + end, code, hex ? 16 : 10);
            // The number must fill the whole space before the semicolon: "&#x41;" gives end 2 and
            // code 0x41, the letter A, while "&#4z;" stops at z and is refused.
            if (error != std::errc() || p != s.data() + end || code > 0x10FFFF)
                return std::nullopt;
            const auto character = static_cast<char32_t>(code);
            out += QString::fromUcs4(&character, 1);
            s.remove_prefix(end + 1);
        } else
            return std::nullopt;
    }
    return out;
}

// --- font ------------------------------------------------------------------------------------

// The tail of the LUMIWEFT tag after its TEXT: `" COLOR1="#RRGGBB" ... COLOR4="#RRGGBB" TYPE="N">`.
bool EatRecordTail(std::string_view &s, TDecodedRecord &record)
{
    // Each name begins with the quote that closes the value before it: k = 0 matches `"
    // COLOR1="#`, where the quote ends TEXT. The array has no terminating zero, so its size is the
    // exact length to match.
    for (int k = 0; k < 4; ++k) {
        const char name[] = { '"', ' ', 'C', 'O', 'L', 'O', 'R', static_cast<char>('1' + k), '=', '"', '#' };
        if (!Eat(s, std::string_view(name, sizeof name)))
            return false;
        const auto color = EatHex(s);
        if (!color)
            return false;
        record.Colors[k] = *color;
    }
    if (!Eat(s, R"(" TYPE=")"sv))
        return false;
    const auto type = EatInteger(s);
    // The range is checked before the cast, but not whether the number names a known blend type.
    // On failure the record may be half filled; a later successful attempt sets all four colours
    // and the type again.
    if (!type || *type < INT32_MIN || *type > INT32_MAX || !Eat(s, R"(">)"sv))
        return false;
    record.Blend = static_cast<TBlendType>(*type);
    return true;
}

// Reads from the outside in: an optional LUMIWEFT record, an optional FONT element with size and
// face, optional bold and italic, then the coloured elements.
std::optional<TParsed> DecodeFont(std::string_view s)
{
    TParsed parsed;
    if (Eat(s, R"(<LUMIWEFT TEXT=")"sv)) {
        if (!EatBack(s, "</LUMIWEFT>"sv))
            return std::nullopt;
        // The text is written unescaped and may hold anything: the tag ends at the first place
        // where the rest of it follows.
        TDecodedRecord record;
        // A text can itself contain the start of the tail. With the text `a" COLOR1="#b` the first
        // match, at 1, fails because no six hex digits follow; the search goes on from 2 and finds
        // the real tail at 13.
        for (std::size_t from = 0;;) {
            const std::size_t at = s.find(R"(" COLOR1="#)"sv, from);
            if (at == std::string_view::npos)
                return std::nullopt;
            // The attempt works on its own view, so a failed one takes nothing off s.
            std::string_view tail = s.substr(at);
            if (EatRecordTail(tail, record)) {
                record.Text = Utf8(s.substr(0, at));
                s = tail;
                break;
            }
            from = at + 1;
        }
        parsed.Record = record;
        parsed.RecordBlendFromSequence = true;
    }
    if (Eat(s, R"(<FONT SIZE=")"sv)) {
        // The wrapper's </FONT> has to come off the end first, because the elements inside close
        // with the same tag and would leave it over. Size and face are checked for form and
        // dropped.
        if (!EatInteger(s) || !Eat(s, R"(" FACE=")"sv) || !EatUntil(s, R"(">)"sv) || !EatBack(s, "</FONT>"sv))
            return std::nullopt;
        // Bold is the outer tag, so </B> comes off the end before </I> is looked for.
        if (Eat(s, "<B>"sv) && !EatBack(s, "</B>"sv))
            return std::nullopt;
        if (Eat(s, "<I>"sv) && !EatBack(s, "</I>"sv))
            return std::nullopt;
    }
    // The elements: the text in them is unescaped, each element's ends at the first </FONT>.
    while (!s.empty()) {
        if (!Eat(s, R"(<FONT COLOR="#)"sv))
            return std::nullopt;
        const auto color = EatHex(s);
        if (!color || !Eat(s, R"(">)"sv))
            return std::nullopt;
        const auto content = EatUntil(s, "</FONT>"sv);
        if (!content)
            return std::nullopt;
        // The colour is kept even when the element is empty: BlendOfColours compares the full
        // sequence, while the runs need just the elements that carry text.
        parsed.ElementColors.push_back(*color);
        if (!content->empty())
            parsed.Runs.push_back({ Utf8(*content), *color });
    }
    return parsed;
}

// --- span, accessible, css -------------------------------------------------------------------

constexpr auto kHidden
    = R"(<span style="position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap">)"sv;
// Has to agree with the end of what CssGradientOpening writes. The gradient's closing parenthesis
// is not part of it and is taken separately.
constexpr auto kCssTail
    = R"(;-webkit-background-clip:text;background-clip:text;-webkit-text-fill-color:transparent">)"sv;

// <span style="color:#RRGGBB">text</span>, one after another, up to the end of s.
bool EatColorSpans(std::string_view &s, std::vector<TRun> &runs)
{
    // Stops at the first thing that is not a colour span and still returns true, so callers must
    // check that s is empty.
    while (Eat(s, R"(<span style="color:#)"sv)) {
        const auto color = EatHex(s);
        if (!color || !Eat(s, R"(">)"sv))
            return false;
        // A < in the text is written as &lt;, so the first </span> is the element's own.
        const auto content = EatUntil(s, "</span>"sv);
        if (!content)
            return false;
        const auto text = UnescapeHtml(*content);
        if (!text)
            return false;
        runs.push_back({ *text, *color });
    }
    return true;
}

// Peels the optional record and the optional font wrapper, then tells the three formats apart by
// what follows. The format may be set before the parse fails, so it counts only together with a
// result.
std::optional<TParsed> DecodeSpanFamily(std::string_view s, TOutputFormat &format)
{
    TParsed parsed;
    if (Eat(s, R"(<span data-lumiweft-text=")"sv)) {
        TDecodedRecord record;
        // Quotes in the text are escaped, so this delimiter cannot occur inside it, and one search
        // is enough, unlike in DecodeFont.
        const auto text = EatUntil(s, R"(" data-lumiweft-colors=")"sv);
        const auto unescaped = text ? UnescapeHtml(*text) : std::nullopt;
        if (!unescaped)
            return std::nullopt;
        record.Text = *unescaped;
        for (int k = 0; k < 4; ++k) {
            // A comma stands between the colours but not before the first:
            // #RRGGBB,#RRGGBB,#RRGGBB,#RRGGBB.
            if ((k > 0 && !Eat(s, ","sv)) || !Eat(s, "#"sv))
                return std::nullopt;
            const auto color = EatHex(s);
            if (!color)
                return std::nullopt;
            record.Colors[k] = *color;
        }
        if (!Eat(s, R"(" data-lumiweft-blend=")"sv))
            return std::nullopt;
        const auto blend = EatInteger(s);
        if (!blend || *blend < INT32_MIN || *blend > INT32_MAX || !Eat(s, R"(">)"sv)
            || !EatBack(s, "</span>"sv))
            return std::nullopt;
        record.Blend = static_cast<TBlendType>(*blend);
        parsed.Record = record;
    }
    if (Eat(s, R"(<span style="font-family:')"sv)) {
        if (!EatUntil(s, R"(';font-size:)"sv) || !EatInteger(s) || !Eat(s, R"(pt">)"sv)
            || !EatBack(s, "</span>"sv))
            return std::nullopt;
        if (Eat(s, "<b>"sv) && !EatBack(s, "</b>"sv))
            return std::nullopt;
        if (Eat(s, "<i>"sv) && !EatBack(s, "</i>"sv))
            return std::nullopt;
    }
    if (Eat(s, kHidden)) {
        format = TOutputFormat::Accessible;
        // The hidden element's copy of the text is skipped; text and colours both come from the
        // spans in the aria-hidden element.
        if (!EatUntil(s, R"(</span><span aria-hidden="true">)"sv) || !EatBack(s, "</span>"sv)
            || !EatColorSpans(s, parsed.Runs) || !s.empty())
            return std::nullopt;
        return parsed;
    }
    // The opening up to # is 20 bytes and the colour 6, so the gradient must start at 26. In a
    // plain colour span the tag ends there instead, and a text that merely mentions a gradient
    // lies further on.
    if (s.starts_with(R"(<span style="color:#)"sv) && s.find(";background:linear-gradient(90deg,#"sv) == 26) {
        format = TOutputFormat::Css;
        Eat(s, R"(<span style="color:#)"sv);
        // The element's own colour is checked for form and dropped; the gradient's stops carry the
        // colours.
        if (!EatHex(s) || !Eat(s, ";background:linear-gradient(90deg,#"sv))
            return std::nullopt;
        std::vector<TColor> stops;
        // Reads one stop, then another for each ",#" that follows; the count is checked after the
        // loop.
        do {
            const auto color = EatHex(s);
            if (!color)
                return std::nullopt;
            stops.push_back(*color);
        } while (Eat(s, ",#"sv));
        if (stops.size() < 2 || stops.size() > 3 || !Eat(s, ")"sv) || !Eat(s, kCssTail)
            || !EatBack(s, "</span>"sv))
            return std::nullopt;
        const auto text = UnescapeHtml(s);
        if (!text)
            return std::nullopt;
        // The gradient's stops spread over the characters as the blend types would.
        const std::vector<qsizetype> bounds = CharacterBounds(*text);
        // Colours reach no further than 32-bit positions: a longer text is not one we wrote.
        if (bounds.size() - 1 > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        // The bounds hold one entry more than there are characters: "abc" gives 0, 1, 2, 3 and
        // length 3, an empty text gives just 0 and length 0.
        const auto length = static_cast<std::int32_t>(bounds.size() - 1);
        const bool three = stops.size() == 3;
        // Two stops are Color 1 and Color 3 of a two-color blend, three are Colors 1 to 3 of a
        // three-color one, as CssGradientOpening writes them. The colours left over are passed as
        // 0.
        const auto sequence = BuildColorSequence(
            length, stops[0], three ? stops[1] : 0, stops.back(), 0, three ? btThreeColor : btTwoColor);
        // Each character becomes a run of its own, since the format stores one gradient and no
        // colours per character.
        for (std::int32_t k = 0; k < length; ++k)
            parsed.Runs.push_back(
                { text->mid(bounds[static_cast<std::size_t>(k)],
                      bounds[static_cast<std::size_t>(k) + 1] - bounds[static_cast<std::size_t>(k)]),
                    sequence[static_cast<std::size_t>(k)].Color });
        return parsed;
    }
    // What is left can only be plain colour spans; anything behind them makes the decoding fail.
    format = TOutputFormat::Span;
    if (!EatColorSpans(s, parsed.Runs) || !s.empty())
        return std::nullopt;
    return parsed;
}

// --- bbcode, minimessage, mc-ampersand, mc-section, mc-json, ansi, ansi256 --------------------

std::optional<TParsed> DecodeBBCode(std::string_view s)
{
    TParsed parsed;
    // The font's name is dropped. A wrapper that opens without closing at the very end fails the
    // whole decoding, here and for bold and italic.
    if (Eat(s, "[font="sv) && (!EatUntil(s, "]"sv) || !EatBack(s, "[/font]"sv)))
        return std::nullopt;
    if (Eat(s, "[b]"sv) && !EatBack(s, "[/b]"sv))
        return std::nullopt;
    if (Eat(s, "[i]"sv) && !EatBack(s, "[/i]"sv))
        return std::nullopt;
    while (!s.empty()) {
        if (!Eat(s, "[color=#"sv))
            return std::nullopt;
        const auto color = EatHex(s);
        if (!color || !Eat(s, "]"sv))
            return std::nullopt;
        // The text is taken as it stands, without unescaping, up to the first closing tag.
        const auto content = EatUntil(s, "[/color]"sv);
        if (!content)
            return std::nullopt;
        parsed.Runs.push_back({ Utf8(*content), *color });
    }
    return parsed;
}

std::optional<TParsed> DecodeMiniMessage(std::string_view s)
{
    TParsed parsed;
    // The style tags have no closing tags in this format, so nothing is taken off the end.
    Eat(s, "<b>"sv);
    Eat(s, "<i>"sv);
    while (!s.empty()) {
        if (!Eat(s, "<#"sv))
            return std::nullopt;
        const auto color = EatHex(s);
        if (!color || !Eat(s, ">"sv))
            return std::nullopt;
        // Collected as bytes and converted once complete, so that a character of several bytes is
        // not converted in parts.
        std::string text;
        while (!s.empty() && s[0] != '<') {
            if (s[0] == '\\') {
                // A backslash may stand before < or another backslash: `a\<b` gives a<b. Before
                // anything else, or at the end, it fails the decoding.
                if (s.size() < 2 || (s[1] != '<' && s[1] != '\\'))
                    return std::nullopt;
                text += s[1];
                s.remove_prefix(2);
            } else {
                text += s[0];
                s.remove_prefix(1);
            }
        }
        parsed.Runs.push_back({ Utf8(text), *color });
    }
    return parsed;
}

std::optional<TParsed> DecodeMcAmpersand(std::string_view s)
{
    TParsed parsed;
    // Takes its view by value, so testing a place consumes nothing. The prefix alone is not a
    // code: "&#" without six hex digits behind it remains text.
    const auto isCode = [](std::string_view at) {
        if (!at.starts_with("&#"sv))
            return false;
        at.remove_prefix(2);
        return EatHex(at).has_value();
    };
    while (!s.empty()) {
        if (!isCode(s))
            return std::nullopt;
        s.remove_prefix(2);
        // isCode has just found six hex digits here, so there is a value to take.
        const TColor color = *EatHex(s);
        // The style codes directly behind the colour are dropped, in whatever order they come.
        while (Eat(s, "&l"sv) || Eat(s, "&o"sv)) { }
        std::size_t end = 0;
        while (end < s.size() && !isCode(s.substr(end)))
            ++end;
        parsed.Runs.push_back({ Utf8(s.substr(0, end)), color });
        s.remove_prefix(end);
    }
    return parsed;
}

std::optional<TParsed> DecodeMcSection(std::string_view s)
{
    constexpr auto kSection = "\u00A7"sv;
    TParsed parsed;
    while (!s.empty()) {
        if (!Eat(s, "\u00A7x"sv))
            return std::nullopt;
        char hex[6];
        // Every digit has its own section sign in front. The digits are gathered in hex, so that
        // EatHex can check them as one colour.
        for (char &digit : hex) {
            if (!Eat(s, kSection) || s.empty())
                return std::nullopt;
            digit = s[0];
            s.remove_prefix(1);
        }
        std::string_view digits(hex, 6);
        const auto color = EatHex(digits);
        if (!color)
            return std::nullopt;
        while (Eat(s, "\u00A7l"sv) || Eat(s, "\u00A7o"sv)) { }
        // find gives npos when no further code follows; the smaller of the two is then the end of
        // the input.
        const std::size_t end = std::min(s.find(kSection), s.size());
        parsed.Runs.push_back({ Utf8(s.substr(0, end)), *color });
        s.remove_prefix(end);
    }
    return parsed;
}

std::optional<TParsed> DecodeMcJson(std::string_view s)
{
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray(s.data(), static_cast<qsizetype>(s.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // The root's own text must be empty and the characters sit in "extra". That key may be
    // missing, which reads as an empty array and gives no runs; a second key of another name is
    // refused.
    if (root.value(u"text"_qs) != QJsonValue(QString()) || root.size() > 2
        || (root.size() == 2 && !root.value(u"extra"_qs).isArray()))
        return std::nullopt;
    TParsed parsed;
    for (const QJsonValue &value : root.value(u"extra"_qs).toArray()) {
        const QJsonObject part = value.toObject();
        // Owns the bytes that hex looks at, so it must outlive it. A part that is no object, or
        // whose colour is no string, gives an empty value here and fails at the missing #.
        const QByteArray color = part.value(u"color"_qs).toString().toLatin1();
        std::string_view hex(color.constData(), static_cast<std::size_t>(color.size()));
        if (!part.value(u"text"_qs).isString() || !Eat(hex, "#"sv))
            return std::nullopt;
        const auto rgb = EatHex(hex);
        if (!rgb || !hex.empty())
            return std::nullopt;
        parsed.Runs.push_back({ part.value(u"text"_qs).toString(), *rgb });
    }
    return parsed;
}

std::optional<TParsed> DecodeAnsi(std::string_view s, TOutputFormat &format)
{
    TParsed parsed;
    // The closing reset comes off first; otherwise its escape character would look like the start
    // of another colour in the loop.
    if (!EatBack(s, "\x1b[0m"sv))
        return std::nullopt;
    Eat(s, "\x1b[1m"sv);
    Eat(s, "\x1b[3m"sv);
    // Unset until the first colour. From then on all colours must be of the same kind, indexed or
    // RGB, since that decides the format.
    std::optional<bool> palette;
    while (!s.empty()) {
        if (!Eat(s, "\x1b[38;"sv))
            return std::nullopt;
        TColor color = 0;
        const bool indexed = Eat(s, "5;"sv);
        if (!indexed && !Eat(s, "2;"sv))
            return std::nullopt;
        if (palette && *palette != indexed)
            return std::nullopt;
        palette = indexed;
        if (indexed) {
            const auto index = EatInteger(s);
            // Indices 0 to 15, whose colours terminals define for themselves, are refused.
            if (!index || *index < 16 || *index > 255)
                return std::nullopt;
            color = Xterm256Color(static_cast<int>(*index));
        } else {
            int channel[3];
            for (int k = 0; k < 3; ++k) {
                const auto value = EatInteger(s);
                // Semicolons stand behind the first two channels, and the m read below ends the
                // third: "2;255;128;0m".
                if (!value || *value < 0 || *value > 255 || (k < 2 && !Eat(s, ";"sv)))
                    return std::nullopt;
                channel[k] = static_cast<int>(*value);
            }
            color = MakeColor(channel[0], channel[1], channel[2]);
        }
        if (!Eat(s, "m"sv))
            return std::nullopt;
        const std::size_t end = std::min(s.find('\x1b'), s.size());
        parsed.Runs.push_back({ Utf8(s.substr(0, end)), color });
        s.remove_prefix(end);
    }
    // Without a colour, as for an empty text, the kind is unknown and the plain Ansi format is
    // reported.
    format = palette.value_or(false) ? TOutputFormat::Ansi256 : TOutputFormat::Ansi;
    return parsed;
}

// --- recognising the format ------------------------------------------------------------------

std::optional<TParsed> DecodeAny(std::string_view s, TOutputFormat &format)
{
    // Passes the decoder's result through and sets the format only if there is one, so a failed
    // attempt leaves the caller's value alone.
    const auto as = [&format](TOutputFormat f, std::optional<TParsed> parsed) {
        if (parsed)
            format = f;
        return parsed;
    };
    // The first bytes choose a single decoder. If that one fails, no other is tried and the input
    // counts as plain text.
    if (s.starts_with("<LUMIWEFT TEXT=\""sv) || s.starts_with("<FONT "sv))
        return as(TOutputFormat::Font, DecodeFont(s));
    if (s.starts_with("<span "sv)) {
        TOutputFormat found = TOutputFormat::Span;
        auto parsed = DecodeSpanFamily(s, found);
        return as(found, std::move(parsed));
    }
    if (s.starts_with("[color=#"sv) || s.starts_with("[font="sv) || s.starts_with("[b]"sv)
        || s.starts_with("[i]"sv))
        return as(TOutputFormat::BBCode, DecodeBBCode(s));
    // MiniMessage's style tags alone are an empty text in bold or italic.
    if (s == "<b>"sv || s == "<i>"sv || s == "<b><i>"sv || s.starts_with("<#"sv) || s.starts_with("<b><#"sv)
        || s.starts_with("<i><#"sv) || s.starts_with("<b><i><#"sv))
        return as(TOutputFormat::MiniMessage, DecodeMiniMessage(s));
    if (s.starts_with("&#"sv))
        return as(TOutputFormat::McAmpersand, DecodeMcAmpersand(s));
    if (s.starts_with("\u00A7x"sv))
        return as(TOutputFormat::McSection, DecodeMcSection(s));
    if (s.starts_with(R"({"text":)"sv))
        return as(TOutputFormat::McJson, DecodeMcJson(s));
    if (s.starts_with("\x1b["sv)) {
        TOutputFormat found = TOutputFormat::Ansi;
        auto parsed = DecodeAnsi(s, found);
        return as(found, std::move(parsed));
    }
    return std::nullopt;
}

// The fragment of an HTML clipboard document, or of text/html as we write it.
std::string_view Unwrapped(std::string_view s)
{
    if (s.starts_with("Version:"sv)) {
        // The first start mark and the last end mark are used, so an end mark inside the text does
        // not cut it short. The offsets in the header are not read.
        const std::size_t start = s.find("<!--StartFragment-->"sv);
        const std::size_t end = s.rfind("<!--EndFragment-->"sv);
        // The start mark is 20 bytes long; the comparison keeps the length below from wrapping
        // around when the marks overlap or come in the wrong order.
        if (start != std::string_view::npos && end != std::string_view::npos && end >= start + 20)
            return s.substr(start + 20, end - start - 20);
    }
    if (s.starts_with(R"(<meta charset="utf-8">)"sv))
        return s.substr(22);
    return s;
}

// The blend type whose sequence for the record's colours (in either blend space) gives the
// elements' colours.
std::optional<TBlendType> BlendOfColours(
    const TDecodedRecord &record, std::int32_t length, const std::vector<TColor> &elements)
{
    // The first match wins, sRGB before OkLab and lower types before higher. Four equal colours,
    // for instance, fit more than one type and give btTwoColor if its sequence has the right size.
    for (const TBlendSpace space : { TBlendSpace::Srgb, TBlendSpace::OkLab })
        for (TBlendType type = btTwoColor; type <= btThreeColor; ++type) {
            const auto sequence = BuildColorSequence(
                length, record.Colors[0], record.Colors[1], record.Colors[2], record.Colors[3], type, space);
            // The sizes must agree before the loop, which indexes the sequence by the elements'
            // count.
            bool same = sequence.size() == elements.size();
            for (std::size_t k = 0; k < elements.size() && same; ++k)
                same = sequence[k].Color == elements[k];
            if (same)
                return type;
        }
    return std::nullopt;
}

} // namespace

// Unwraps the input, lets DecodeAny turn it into runs, then joins the runs into the text and
// splits them into coloured characters. Input that is no known format is not an error: it comes
// back whole as the text, without characters or record.
TDecodedOutput DecodeOutput(QByteArrayView utf8)
{
    TDecodedOutput decoded;
    // The decoders compare bytes and convert pieces, so broken UTF-8 is turned away first; the
    // conversion puts replacement characters in its place.
    if (!utf8.isValidUtf8()) {
        decoded.Text = QString::fromUtf8(utf8);
        return decoded;
    }
    const std::string_view whole(utf8.data(), static_cast<std::size_t>(utf8.size()));
    TOutputFormat format = TOutputFormat::Font;
    std::optional<TParsed> parsed = DecodeAny(Unwrapped(whole), format);
    if (!parsed) {
        // The text is the input as it came, with any clipboard header or meta tag still on it.
        decoded.Text = QString::fromUtf8(utf8);
        return decoded;
    }
    decoded.Format = format;
    for (const TRun &run : parsed->Runs) {
        decoded.Text += run.Text;
        // Characters are found within one run at a time, so none spans two colours. An empty run
        // has the single bound 0 and adds nothing.
        const std::vector<qsizetype> bounds = CharacterBounds(run.Text);
        for (std::size_t k = 0; k + 1 < bounds.size(); ++k)
            decoded.Characters.push_back({ run.Text.mid(bounds[k], bounds[k + 1] - bounds[k]), run.Color });
    }
    if (parsed->Record) {
        decoded.Record = parsed->Record;
        // The count must fit the 32-bit length that BlendOfColours takes. When it does not, or no
        // blend type matches, the record keeps the type that was read from its tag.
        if (parsed->RecordBlendFromSequence
            && decoded.Characters.size()
                <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            if (const auto blend = BlendOfColours(*decoded.Record,
                    static_cast<std::int32_t>(decoded.Characters.size()), parsed->ElementColors))
                decoded.Record->Blend = *blend;
    }
    return decoded;
}
