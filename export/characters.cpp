#include "export/characters.h"

#include <QTextBoundaryFinder>

namespace {

bool IsPlainAscii(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    char16_t bits = 0;
    for (; p != end; ++p)
        bits |= *p;
    return bits < 0x80;
}

// Qt's boundary finder can put a boundary inside a valid surrogate pair when unpaired
// surrogates stand before it; a pair is one code point and is never cut.
bool SplitsSurrogatePair(QStringView text, qsizetype at)
{
    return at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate();
}

} // namespace

std::vector<qsizetype> CharacterBounds(QStringView text)
{
    std::vector<qsizetype> bounds;
    if (IsPlainAscii(text)) {
        // Between two ASCII characters there is always a boundary, except inside CR LF.
        bounds.reserve(static_cast<std::size_t>(text.size()) + 1);
        const char16_t *units = text.utf16();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i > 0 && units[i] == u'\n' && units[i - 1] == u'\r')
                continue;
            bounds.push_back(i);
        }
        bounds.push_back(text.size());
        return bounds;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    bounds.push_back(0);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (!SplitsSurrogatePair(text, at))
            bounds.push_back(at);
    return bounds;
}

qsizetype CharacterCount(QStringView text)
{
    if (IsPlainAscii(text)) {
        qsizetype count = text.size();
        const char16_t *units = text.utf16();
        for (qsizetype i = 1; i < text.size(); ++i)
            if (units[i] == u'\n' && units[i - 1] == u'\r')
                --count;
        return count;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        if (!SplitsSurrogatePair(text, at))
            ++count;
    return count;
}
