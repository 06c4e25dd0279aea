// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The exact small outputs of every format (kept apart from the test class: its raw strings are
// more than the meta-object compiler reads).
#include "format_cases.h"

namespace FormatCases {

// Builds a table of small inputs with the exact bytes that the output formats must give for them.
// A local helper appends each row's name, format, text, option and expected output to the list,
// which is returned in the order written. The texts are a few characters long at most, so the
// colours can be worked out by hand between green #00FF00 and blue #0000FF. In the rows with an
// empty option, the output carries no font, bold or italic.
QList<TExactCase> ExactCases()
{
    QList<TExactCase> cases;
    const auto row = [&cases](const char *name, TOutputFormat format, const QString &text,
                         const QString &option, const QByteArray &expected) {
        cases.append({ name, format, text, option, expected });
    };
    using F = TOutputFormat;
    row("font", F::Font, u"Hi"_s, {}, R"(<FONT COLOR="#00FF00">H</FONT><FONT COLOR="#0000FF">i</FONT>)");
    // One character still gives two colour entries; here the entry past the end becomes an element
    // without text.
    row("font keeps its empty element", F::Font, u"H"_s, {},
        R"(<FONT COLOR="#00FF00">H</FONT><FONT COLOR="#0000FF"></FONT>)");
    row("span", F::Span, u"Hi"_s, {},
        R"(<span style="color:#00FF00">H</span><span style="color:#0000FF">i</span>)");
    row("span: nothing past the end", F::Span, u"H"_s, {}, R"(<span style="color:#00FF00">H</span>)");
    // Five characters divide the blend into four steps, so the second has green BF (191) and blue
    // 40 (64). The apostrophe stays as it is.
    row("span escapes", F::Span, u"<&\">'"_s, {},
        R"(<span style="color:#00FF00">&lt;</span><span style="color:#00BF40">&amp;</span>)"
        R"(<span style="color:#008080">&quot;</span><span style="color:#0040BF">&gt;</span>)"
        R"(<span style="color:#0000FF">'</span>)");
    // Inside the style, the quote and the backslash of the font name each gain a backslash.
    row("span with font and record", F::Span, u"H\""_s, u"font tag"_s,
        R"(<span data-lumiweft-text="H&quot;" data-lumiweft-colors="#00FF00,#C0C0C0,#0000FF,#C0C0C0" data-lumiweft-blend="0">)"
        R"(<span style="font-family:'Liberation \'Sans\\';font-size:14pt"><b><i>)"
        R"(<span style="color:#00FF00">H</span><span style="color:#0000FF">&quot;</span></i></b></span></span>)");
    row("accessible", F::Accessible, u"Hi"_s, {},
        R"(<span style="position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap">Hi</span>)"
        R"(<span aria-hidden="true"><span style="color:#00FF00">H</span><span style="color:#0000FF">i</span></span>)");
    row("css", F::Css, u"a<b"_s, {},
        R"(<span style="color:#00FF00;background:linear-gradient(90deg,#00FF00,#0000FF);-webkit-background-clip:text;)"
        R"(background-clip:text;-webkit-text-fill-color:transparent">a&lt;b</span>)");
    // The second colour, #C0C0C0, joins the gradient as its middle stop.
    row("css, three-color", F::Css, u"abc"_s, u"three"_s,
        R"(<span style="color:#00FF00;background:linear-gradient(90deg,#00FF00,#C0C0C0,#0000FF);-webkit-background-clip:text;)"
        R"(background-clip:text;-webkit-text-fill-color:transparent">abc</span>)");
    row("bbcode", F::BBCode, u"Hi"_s, {}, "[color=#00FF00]H[/color][color=#0000FF]i[/color]");
    row("bbcode with font", F::BBCode, u"Hi"_s, u"font"_s,
        "[font=Liberation 'Sans\\][b][i][color=#00FF00]H[/color][color=#0000FF]i[/color][/i][/b][/font]");
    // Both < and the backslash gain a backslash in the output; the C++ literal doubles each
    // backslash again.
    row("minimessage", F::MiniMessage, u"H<\\"_s, {}, "<#00ff00>H<#008080>\\<<#0000ff>\\\\");
    row("minimessage with font", F::MiniMessage, u"Hi"_s, u"font"_s, "<b><i><#00ff00>H<#0000ff>i");
    row("mc-ampersand", F::McAmpersand, u"Hi"_s, {}, "&#00FF00H&#0000FFi");
    row("mc-ampersand with font", F::McAmpersand, u"Hi"_s, u"font"_s, "&#00FF00&l&oH&#0000FF&l&oi");
    row("mc-section", F::McSection, u"Hi"_s, {},
        "\u00A7x\u00A70\u00A70\u00A7f\u00A7f\u00A70\u00A70H\u00A7x\u00A70\u00A70\u00A70\u00A70\u00A7f\u00A7f"
        "i");
    row("mc-section: a section sign cannot be shown", F::McSection, u"\u00A7"_s, u"font"_s,
        "\u00A7x\u00A70\u00A70\u00A7f\u00A7f\u00A70\u00A70\u00A7l\u00A7o\uFFFD");
    row("mc-json", F::McJson, u"H\""_s, {},
        R"({"text":"","extra":[{"text":"H","color":"#00ff00"},{"text":"\"","color":"#0000ff"}]})");
    row("mc-json with font", F::McJson, u"\\\n"_s, u"font"_s,
        R"({"text":"","extra":[{"text":"\\","color":"#00ff00","bold":true,"italic":true},)"
        R"({"text":"\u000a","color":"#0000ff","bold":true,"italic":true}]})");
    row("mc-json, empty text", F::McJson, QString(), {}, R"({"text":""})");
    row("ansi", F::Ansi, u"Hi"_s, {}, "\x1b[38;2;0;255;0mH\x1b[38;2;0;0;255mi\x1b[0m");
    // ESC is a C0 control and U+0085 a C1 control, so both ranges are covered.
    row("ansi with font, controls replaced", F::Ansi, u"\x1b\u0085"_s, u"font"_s,
        "\x1b[1m\x1b[3m\x1b[38;2;0;255;0m\uFFFD\x1b[38;2;0;0;255m\uFFFD\x1b[0m");
    row("ansi, empty text", F::Ansi, QString(), {}, "\x1b[0m");
    // The 6x6x6 colour cube starts at 16: green is 16 + 6 * 5 = 46, blue 16 + 5 = 21.
    row("ansi256", F::Ansi256, u"Hi"_s, {}, "\x1b[38;5;46mH\x1b[38;5;21mi\x1b[0m");
    return cases;
}

} // namespace FormatCases
