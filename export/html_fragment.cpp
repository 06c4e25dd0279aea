#include "export/html_fragment.h"

#include "text/characters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// The two hex digits of every byte value.
constexpr auto kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs {};
    for (int v = 0; v < 256; ++v) {
        pairs[static_cast<std::size_t>(2 * v)] = digits[v >> 4];
        pairs[static_cast<std::size_t>(2 * v + 1)] = digits[v & 0xF];
    }
    return pairs;
}();

// Writes the six digits RRGGBB of color at out.
inline char *PutHex(char *out, TColor color)
{
    std::memcpy(out, &kHexPairs[static_cast<std::size_t>(2 * RedOf(color))], 2);
    std::memcpy(out + 2, &kHexPairs[static_cast<std::size_t>(2 * GreenOf(color))], 2);
    std::memcpy(out + 4, &kHexPairs[static_cast<std::size_t>(2 * BlueOf(color))], 2);
    return out + 6;
}

inline char *Put(char *out, std::string_view piece)
{
    std::memcpy(out, piece.data(), piece.size());
    return out + piece.size();
}

inline bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u < 0xDC00;
}
inline bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u < 0xE000;
}

// The UTF-8 bytes of the UTF-16 units [p, end): a surrogate without its partner becomes U+FFFD.
char *PutUtf8(char *out, const char16_t *p, const char16_t *end)
{
    while (p != end) {
        const char32_t u = *p++;
        if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u < 0x800) {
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
    }
    return out;
}

// An upper bound of the UTF-8 length of text (three bytes per UTF-16 unit at most).
inline qsizetype Utf8Bound(QStringView text)
{
    return 3 * text.size();
}

} // namespace

QByteArray ColorToHex(TColor color)
{
    QByteArray hex(6, Qt::Uninitialized);
    PutHex(hex.data(), color);
    return hex;
}

namespace {

// Where the fragment goes: one buffer that grows and is kept, or, with a sink, a buffer of
// moderate size that is handed to the sink whenever it runs out of room.
class Writer {
public:
    Writer(qsizetype capacity, const HtmlSink *sink)
        : FBuffer(capacity, Qt::Uninitialized)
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
        if (FSink) {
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
    const HtmlSink *FSink;
};

QByteArray WriteFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, const HtmlSink *sink, TBlendSpace space)
{
    const std::vector<qsizetype> bounds = CharacterBounds(text);
    const qsizetype length = static_cast<qsizetype>(bounds.size()) - 1;
    const auto sequenceLength
        = static_cast<std::int32_t>(std::min<qsizetype>(length, std::numeric_limits<std::int32_t>::max()));
    const std::vector<TCharColor> sequence
        = BuildColorSequence(sequenceLength, color1, color2, color3, color4, blendType, space);

    static constexpr auto kElementOpen = R"(<FONT COLOR="#)"sv;
    static constexpr auto kElementClose = "</FONT>"sv;
    constexpr qsizetype kElementBytes = 14 + 6 + 2 + 7;
    constexpr qsizetype kWrapperBytes = 512; // every fixed piece of both wrappers, with room to spare
    constexpr qsizetype kClosingBytes = 32; // the closing pieces of both wrappers
    constexpr qsizetype kSinkChunk = 256 * 1024;

    const QByteArray size = QByteArray::number(fontSize / 4);
    const qsizetype wrappers
        = kWrapperBytes + size.size() + Utf8Bound(fontName) + (useTag ? Utf8Bound(text) : 0);
    const qsizetype whole
        = wrappers + Utf8Bound(text) + kElementBytes * static_cast<qsizetype>(sequence.size());
    Writer writer(sink ? std::min(whole, wrappers + kSinkChunk) : whole, sink);
    char *out = writer.Begin();
    const char16_t *units = QStringView(text).utf16();

    if (useTag) {
        out = Put(out, R"(<LUMIWEFT TEXT=")"sv);
        out = PutUtf8(out, units, units + text.size());
        const TColor colors[4] = { color1, color2, color3, color4 };
        for (int k = 0; k < 4; ++k) {
            out = Put(out, R"(" COLOR)"sv);
            *out++ = static_cast<char>('1' + k);
            out = Put(out, R"(="#)"sv);
            out = PutHex(out, colors[k]);
        }
        out = Put(out, R"(" TYPE="0">)"sv);
    }
    if (includeFont) {
        out = Put(out, R"(<FONT SIZE=")"sv);
        out = Put(out, std::string_view(size.constData(), static_cast<std::size_t>(size.size())));
        out = Put(out, R"(" FACE=")"sv);
        const char16_t *face = QStringView(fontName).utf16();
        out = PutUtf8(out, face, face + fontName.size());
        out = Put(out, R"(">)"sv);
        if (bold)
            out = Put(out, "<B>"sv);
        if (italic)
            out = Put(out, "<I>"sv);
    }
    // Plain locals in the loop: stores through char * could alias anything held in memory.
    const qsizetype *starts = bounds.data();
    char *limit = writer.Limit();
    for (const TCharColor *entry = sequence.data(), *stop = entry + sequence.size(); entry != stop; ++entry) {
        const char16_t *first = units;
        const char16_t *last = units;
        if (entry->Position >= 1 && entry->Position <= length) {
            first = units + starts[entry->Position - 1];
            last = units + starts[entry->Position];
        }
        // The bound holds as long as every character is written once; stay safe if one is not.
        const qsizetype needed = kElementBytes + 3 * (last - first) + kClosingBytes;
        if (limit - out < needed) {
            out = writer.Room(out, needed);
            limit = writer.Limit();
        }
        out = Put(out, kElementOpen);
        out = PutHex(out, entry->Color);
        *out++ = '"';
        *out++ = '>';
        if (last - first == 1 && *first < 0x80)
            *out++ = static_cast<char>(*first);
        else
            out = PutUtf8(out, first, last);
        out = Put(out, kElementClose);
    }
    out = writer.Room(out, kClosingBytes);
    if (includeFont) {
        if (italic)
            out = Put(out, "</I>"sv);
        if (bold)
            out = Put(out, "</B>"sv);
        out = Put(out, "</FONT>"sv);
    }
    if (useTag)
        out = Put(out, "</LUMIWEFT>"sv);

    return writer.Finish(out);
}

} // namespace

QByteArray BuildHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, TBlendSpace space)
{
    return WriteFragment(text, color1, color2, color3, color4, blendType, fontName, fontSize, bold, italic,
        includeFont, useTag, nullptr, space);
}

void WriteHtmlFragment(const QString &text, TColor color1, TColor color2, TColor color3, TColor color4,
    TBlendType blendType, const QString &fontName, int fontSize, bool bold, bool italic, bool includeFont,
    bool useTag, const HtmlSink &sink, TBlendSpace space)
{
    WriteFragment(text, color1, color2, color3, color4, blendType, fontName, fontSize, bold, italic,
        includeFont, useTag, &sink, space);
}
