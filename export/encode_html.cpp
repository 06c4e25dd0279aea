// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML formats: font (the FONT elements of old, byte for byte), span, accessible and css.
#include "export/encoders.h"

#include "export/css/css_gradient.h"

namespace OutputWriting {

namespace {

// The closing pieces of every wrapper, with room to spare.
constexpr qsizetype kClosingBytes = 64;

// The wrappers of span, accessible and css: the record of the text, colours and blend type
// outermost, then the font's family and size, then <b> and <i>.
char *OpenHtmlWrappers(const TOutputDescription &d, TWriter &w, char *out)
{
    // No room is asked for here: the callers reserve WrapperBound(d) bytes first, and the pieces
    // are written straight into them.
    const TOutputOptions &o = d.Options;
    if (o.UseTag) {
        out = Put(out, R"(<span data-lumiweft-text=")"sv);
        out = PutWholeText(d, w, out, HtmlEscapes());
        out = Put(out, R"(" data-lumiweft-colors=")"sv);
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                *out++ = ',';
            *out++ = '#';
            out = PutHex(out, o.Colors[k]);
        }
        out = Put(out, R"(" data-lumiweft-blend=")"sv);
        // The blend type is stored as the number of its enumerator, so renumbering TBlendType
        // would change the meaning of outputs already written. The array is a local because the
        // view below points at its bytes.
        const QByteArray blend = QByteArray::number(o.Blend);
        out = Put(out, std::string_view(blend.constData(), static_cast<std::size_t>(blend.size())));
        out = Put(out, R"(">)"sv);
    }
    if (o.IncludeFont) {
        // A CSS string inside an attribute: first the CSS escapes, then the HTML ones.
        QString family = o.FontName;
        // Backslashes are doubled first; the other way round, the backslash put before a quote
        // would be doubled too and the quote would end the CSS string. The name a'b becomes a\'b,
        // not a\\'b.
        family.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        out = Put(out, R"(<span style="font-family:')"sv);
        out = PutText(out, family, &HtmlEscapes());
        out = Put(out, R"(';font-size:)"sv);
        const QByteArray size = QByteArray::number(o.FontSize);
        out = Put(out, std::string_view(size.constData(), static_cast<std::size_t>(size.size())));
        out = Put(out, R"(pt">)"sv);
        if (o.Bold)
            out = Put(out, "<b>"sv);
        if (o.Italic)
            out = Put(out, "<i>"sv);
    }
    return out;
}

// Closes in the reverse of the opening order under the same conditions, so a changed test in one
// function needs the same change in the other.
char *CloseHtmlWrappers(const TOutputDescription &d, char *out)
{
    const TOutputOptions &o = d.Options;
    if (o.IncludeFont) {
        if (o.Italic)
            out = Put(out, "</i>"sv);
        if (o.Bold)
            out = Put(out, "</b>"sv);
        out = Put(out, "</span>"sv);
    }
    if (o.UseTag)
        out = Put(out, "</span>"sv);
    return out;
}

// One <span style="color:#RRGGBB"> per run, the text escaped.
char *PutColorSpans(const TOutputDescription &d, TWriter &w, char *out)
{
    // The 32 and 8 bound the head and the tail of a run: here 28 bytes with the six hex digits,
    // and 7. A longer style needs larger bounds.
    return WriteEntries<32, 8>(d, w, out, {}, HtmlEscapes(), [](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), R"(<span style="color:#)"sv);
        at = PutHex(at, color);
        pieces.EndHead(Put(at, R"(">)"sv));
        pieces.EndTail(Put(pieces.TailBegin(), "</span>"sv));
    });
}

} // namespace

char *EncodeFont(const TOutputDescription &d, TWriter &w, char *out)
{
    const TOutputOptions &o = d.Options;
    out = w.Room(out, WrapperBound(d));
    if (o.UseTag) {
        out = Put(out, R"(<LUMIWEFT TEXT=")"sv);
        out = PutWholeText(d, w, out, kNoEscapes);
        // Each pass begins with the quote that closes the attribute before it; that of COLOR4 is
        // closed by the TYPE piece. The digit is k + 1, giving COLOR1 to COLOR4.
        for (int k = 0; k < 4; ++k) {
            out = Put(out, R"(" COLOR)"sv);
            *out++ = static_cast<char>('1' + k);
            out = Put(out, R"(="#)"sv);
            out = PutHex(out, o.Colors[k]);
        }
        out = Put(out, R"(" TYPE="0">)"sv);
    }
    if (o.IncludeFont) {
        // SIZE is a quarter of the point size, rounded down: 12 and 15 both give 3.
        const QByteArray size = QByteArray::number(o.FontSize / 4);
        out = Put(out, R"(<FONT SIZE=")"sv);
        out = Put(out, std::string_view(size.constData(), static_cast<std::size_t>(size.size())));
        out = Put(out, R"(" FACE=")"sv);
        out = PutText(out, o.FontName);
        out = Put(out, R"(">)"sv);
        if (o.Bold)
            out = Put(out, "<B>"sv);
        if (o.Italic)
            out = Put(out, "<I>"sv);
    }
    out = WriteEntries<32, 8>(d, w, out, { .KeepEmpty = true }, kNoEscapes, [](TColor color, auto &pieces) {
        char *at = Put(pieces.HeadBegin(), R"(<FONT COLOR="#)"sv);
        at = PutHex(at, color);
        pieces.EndHead(Put(at, R"(">)"sv));
        pieces.EndTail(Put(pieces.TailBegin(), "</FONT>"sv));
    });
    // The entries may have used up the room reserved at the start, so the closings get their own.
    // With every option on they take 26 bytes here.
    out = w.Room(out, kClosingBytes);
    if (o.IncludeFont) {
        if (o.Italic)
            out = Put(out, "</I>"sv);
        if (o.Bold)
            out = Put(out, "</B>"sv);
        out = Put(out, "</FONT>"sv);
    }
    if (o.UseTag)
        out = Put(out, "</LUMIWEFT>"sv);
    return out;
}

char *EncodeSpan(const TOutputDescription &d, TWriter &w, char *out)
{
    out = w.Room(out, WrapperBound(d));
    out = OpenHtmlWrappers(d, w, out);
    out = PutColorSpans(d, w, out);
    out = w.Room(out, kClosingBytes);
    return CloseHtmlWrappers(d, out);
}

char *EncodeAccessible(const TOutputDescription &d, TWriter &w, char *out)
{
    out = w.Room(out, WrapperBound(d));
    out = OpenHtmlWrappers(d, w, out);
    // The text is written twice: whole in a clipped one-pixel span that screen readers still read,
    // then as coloured spans hidden from them, so that they get unbroken text and not one piece
    // per run.
    out = Put(out,
        R"(<span style="position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap">)"sv);
    out = PutWholeText(d, w, out, HtmlEscapes());
    out = Put(out, R"(</span><span aria-hidden="true">)"sv);
    out = PutColorSpans(d, w, out);
    out = w.Room(out, kClosingBytes);
    out = Put(out, "</span>"sv);
    return CloseHtmlWrappers(d, out);
}

char *EncodeCss(const TOutputDescription &d, TWriter &w, char *out)
{
    const TOutputOptions &o = d.Options;
    out = w.Room(out, WrapperBound(d));
    out = OpenHtmlWrappers(d, w, out);
    // Nothing is written per run: the text goes in whole, and its colours come from a gradient
    // made of the four colours and the blend type.
    out = Put(out, CssGradientOpening(o.Colors, o.Blend));
    out = PutWholeText(d, w, out, HtmlEscapes());
    out = Put(out, kCssGradientClosing);
    return CloseHtmlWrappers(d, out);
}

} // namespace OutputWriting
