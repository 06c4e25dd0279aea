// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_text.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace {

// Parses settings text in the INI dialect of QSettings, keeping the raw bytes of a line beside its
// decoded key and value. ParseIniText loops over NextLine, which cuts off one logical line and
// notes its first unquoted equals sign. A section line sets the prefix for the keys after it; a
// key line is split at the equals sign, the left part going through UnescapeKey and NormalKey, the
// right through ReadIniValue. That one first resolves escapes and quotes into a string or a list,
// and only then turns "@" forms into typed values. Position and current section live in
// ParseIniText's loop, so calls share no state.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The characters that end a run of plain ones in a line, looked up in a table: a line can be
// a megabyte long.
constexpr std::array<bool, 256> SpecialTable = [] {
    std::array<bool, 256> table {};
    for (const unsigned char c : { '\n', '\r', '"', ';', '=', '\\' })
        table[c] = true;
    return table;
}();

bool IsSpecial(char c)
{
    // The cast matters where char is signed: a UTF-8 byte from 0x80 up would otherwise become a
    // negative index.
    return SpecialTable[static_cast<unsigned char>(c)];
}

int FromHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int FromOct(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// One logical line from pos on: leading blanks and comment lines skipped; a line break inside
// quotes or after a backslash belongs to the line. False at the end of the text.
struct TLineSpan {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype Equals = -1; // the first "=" outside quotes, relative to the text
    // True only when the text ends while a quote is still open.
    bool InQuotes = false;
};

// Leaves pos on the line break or ";" that ended the line, not past it; the next call skips it as
// a leading blank or as a comment. In "a=1;x\nb=2" the first call yields "a=1", the second starts
// at the ";", skips to the "b" and yields "b=2".
bool NextLine(QByteArrayView data, qsizetype &pos, TLineSpan &line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.Equals = -1;
    qsizetype start = pos;
    while (start < size && IsSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        char ch = data[i];
        while (!IsSpecial(ch)) {
            if (++i == size)
                goto done;
            ch = data[i];
        }
        // From here i is one past ch, so i - 1 is its position and i == start + 1 means that ch
        // opens the line.
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.Equals == -1)
                line.Equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            if (i < size) {
                // The escaped character is stepped over unexamined, so an escaped quote, "=" or
                // ";" has no effect on the line's structure. A two-byte line break counts as one
                // escaped character.
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && IsSpace(data[i]))
                    ++i;
                // The line restarts after the comment and the blanks behind it, so one call can
                // pass several comment lines in a row.
                start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.Start = start;
    line.Length = i - start;
    line.InQuotes = inQuotes && i == size;
    return line.Length > 0;
}

// Also strips vertical tab and form feed, which IsSpace does not count as blanks.
QByteArrayView Trimmed(QByteArrayView text)
{
    auto blank
        = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// "%XX", "%UXXXX" and "\" (a slash) in keys and section names.
void UnescapeKey(QByteArrayView key, QString &result)
{
    // UTF-8 is decoded before the escapes are resolved, so "%U" codes yield UTF-16 units directly.
    // Output is appended to result, which lets the caller put the section prefix there first.
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == size - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        qsizetype digits = 2;
        if (decoded[i + 1] == u'U') {
            ++first;
            digits = 4;
        }
        // Too few characters left for the digits: the percent sign is kept as text and the rest is
        // read on normally, so "%4" stays "%4". Invalid digits are treated the same way below.
        if (first + digits > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        const ushort code = QStringView(decoded).mid(first, digits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
}

// Removes blanks from the end but never below index limit, which protects text that came from
// escapes.
void ChopTrailingBlanks(QString &text, qsizetype limit)
{
    qsizetype n = text.size() - 1;
    while (n >= limit && (text[n] == u' ' || text[n] == u'\t'))
        text.truncate(n--);
}

// A value: C escapes, quoted parts, and a comma list when a comma stands outside quotes.
// Returns true for a list (in list), false for one string (in text).
bool UnescapeValue(QByteArrayView str, QString &text, QStringList &list)
{
    static const char escapeCodes[][2]
        = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' },
              { 'v', '\v' }, { '"', '"' }, { '?', '?' }, { '\'', '\'' }, { '\\', '\\' } };
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    char16_t escapeValue = 0;
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    char ch = 0;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);

skipSpaces:
    while (i < str.size() && ((ch = str[i]) == ' ' || ch == '\t'))
        ++i;
normal:
    // Text up to here is out of reach of the trailing trim. For an escaped tab followed by two
    // plain blanks, the jump back here after the escape sets the limit behind the tab, so only the
    // blanks go.
    chopLimit = text.size();
    while (i < str.size()) {
        switch (str[i]) {
        case '\\': {
            ++i;
            if (i >= str.size())
                goto end;
            ch = str[i++];
            bool simple = false;
            for (const auto &code : escapeCodes) {
                if (ch == code[0]) {
                    text += QLatin1Char(code[1]);
                    simple = true;
                    break;
                }
            }
            if (simple)
                goto normal;
            // An "x" without a hex digit after it adds nothing, and an unknown escape such as "\q"
            // is dropped whole.
            if (ch == 'x') {
                escapeValue = 0;
                if (i >= str.size())
                    goto end;
                if (FromHex(str[i]) >= 0)
                    goto hexEscape;
            } else if (const int o = FromOct(ch); o >= 0) {
                escapeValue = static_cast<char16_t>(o);
                goto octEscape;
            } else if (ch == '\n' || ch == '\r') {
                if (i < str.size()) {
                    const char next = str[i];
                    if ((next == '\n' || next == '\r') && next != ch)
                        ++i;
                }
            }
            chopLimit = text.size();
            break;
        }
        case '"':
            ++i;
            // Stays set until the next comma and turns off trimming for the item, so a blank
            // before the closing quote survives. Blanks after the closing quote are skipped, so
            // "a" b, with only the a in quotes, reads as ab.
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                goto skipSpaces;
            break;
        case ',':
            if (!inQuotes) {
                if (!quoted)
                    ChopTrailingBlanks(text, chopLimit);
                // The first comma outside quotes is what makes the value a list; earlier contents
                // of list are discarded once, at that point.
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(text);
                text.clear();
                quoted = false;
                ++i;
                goto skipSpaces;
            }
            [[fallthrough]];
        default: {
            // The search starts one past i, so a comma inside quotes that falls through to here is
            // consumed as text; starting at i would make an empty run and loop forever.
            qsizetype j = i + 1;
            while (j < str.size()) {
                ch = str[j];
                if (ch == '\\' || ch == '"' || ch == ',')
                    break;
                ++j;
            }
            // Runs are cut only at ASCII characters, which never occur inside a multi-byte UTF-8
            // sequence, so no character is split.
            text += fromUtf8(str.sliced(i, j - i));
            i = j;
        }
        }
    }
    if (!quoted)
        ChopTrailingBlanks(text, chopLimit);
    goto end;

hexEscape:
    if (i >= str.size()) {
        text += QChar(escapeValue);
        goto end;
    }
    // Takes as many hex digits as follow and keeps the low 16 bits: "\x12345" gives 0x2345. A
    // literal hex digit right after an escape would be absorbed into it.
    if (const int h = FromHex(str[i]); h >= 0) {
        escapeValue = static_cast<char16_t>((escapeValue << 4) + h);
        ++i;
        goto hexEscape;
    }
    text += QChar(escapeValue);
    goto normal;

octEscape:
    if (i >= str.size()) {
        text += QChar(escapeValue);
        goto end;
    }
    // Octal digits are gathered likewise, without a limit of three: "\101" goes 1, 8, 65, the
    // letter A.
    if (const int o = FromOct(str[i]); o >= 0) {
        escapeValue = static_cast<char16_t>((escapeValue << 3) + o);
        ++i;
        goto octEscape;
    }
    text += QChar(escapeValue);
    goto normal;

end:
    // The last item has no comma after it, so it is added here; "a," therefore gives two items,
    // the second empty.
    if (isList)
        list.append(text);
    return isList;
}

// A part that is not a number becomes 0 and still counts towards the number of arguments.
QList<int> IntegerArguments(QStringView text)
{
    QList<int> numbers;
    for (QStringView part : text.split(u' ', Qt::SkipEmptyParts))
        numbers.append(part.toInt());
    return numbers;
}

// A form that is unknown, unclosed or has the wrong number of arguments comes back as the plain
// string. The offsets are prefix lengths: "@ByteArray(ab)" has 14 characters, so mid(11, 14 - 12)
// gives "ab".
QVariant StringToVariant(const QString &s)
{
    if (s.startsWith(u'@')) {
        if (s.endsWith(u')')) {
            if (s.startsWith(QLatin1String("@ByteArray(")))
                return QVariant(QStringView(s).mid(11, s.size() - 12).toLatin1());
            if (s.startsWith(QLatin1String("@String(")))
                return QVariant(QStringView(s).mid(8, s.size() - 9).toString());
            if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
                const bool dateTime = s[1] == u'D';
                // toLatin1 turns each character back into one byte. The closing parenthesis stays
                // in the bytes but does no harm, as the stream reads a single value and stops.
                QByteArray bytes = QStringView(s).mid(dateTime ? 10 : 9).toLatin1();
                QDataStream stream(&bytes, QIODevice::ReadOnly);
                // The binary form of a value depends on the stream version, so it has to be set
                // before reading, to the one belonging to the prefix.
                stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
                QVariant result;
                stream >> result;
                return result;
            }
            const auto args = [&s](qsizetype from) {
                return IntegerArguments(QStringView(s).mid(from, s.size() - from - 1));
            };
            if (s.startsWith(QLatin1String("@Rect("))) {
                const QList<int> n = args(6);
                if (n.size() == 4)
                    return QVariant(QRect(n[0], n[1], n[2], n[3]));
            } else if (s.startsWith(QLatin1String("@Size("))) {
                const QList<int> n = args(6);
                if (n.size() == 2)
                    return QVariant(QSize(n[0], n[1]));
            } else if (s.startsWith(QLatin1String("@Point("))) {
                const QList<int> n = args(7);
                if (n.size() == 2)
                    return QVariant(QPoint(n[0], n[1]));
            } else if (s == QLatin1String("@Invalid()")) {
                return QVariant();
            }
        }
        if (s.startsWith(QLatin1String("@@")))
            return QVariant(s.mid(1));
    }
    return QVariant(s);
}

QVariant ListToVariant(const QStringList &list)
{
    QStringList strings = list;
    for (QString &s : strings) {
        if (!s.startsWith(u'@'))
            continue;
        // One item with a single "@" makes the whole list a list of variants. It is built from the
        // untouched list, because earlier items in strings may already have lost their escaping
        // "@".
        if (s.size() < 2 || s[1] != u'@') {
            QVariantList variants;
            for (const QString &each : list)
                variants.append(StringToVariant(each));
            return variants;
        }
        s.remove(0, 1);
    }
    return strings;
}

// Drops empty path parts: "/a//b/" becomes "a/b". Keys already in that form are returned without
// splitting.
QString NormalKey(const QString &key)
{
    if (!key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//")))
        return key;
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

} // namespace

QVariant ReadIniValue(QByteArrayView text)
{
    QString string;
    QStringList list;
    return UnescapeValue(text, string, list) ? ListToVariant(list) : StringToVariant(string);
}

TIniText ParseIniText(QByteArrayView data, const std::function<bool(const QString &key)> &decode)
{
    TIniText result;
    // Without this the byte order mark would become part of the first key or hide the "[" of the
    // first section.
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    QString section; // "" at the top, else "name/"
    int group = 0;
    qsizetype pos = 0;
    TLineSpan span;
    while (NextLine(data, pos, span)) {
        const QByteArrayView line = data.sliced(span.Start, span.Length);
        if (line.startsWith('[')) {
            // With no "]" the rest of the line is taken as the name and parsing goes on, with the
            // error only flagged.
            qsizetype close = line.indexOf(']');
            if (close < 0) {
                result.FormatError = true;
                close = line.size();
            }
            const QByteArrayView name = Trimmed(line.sliced(1, close - 1));
            section.clear();
            // Keys under [General], in any case, get no prefix, the same as keys above the first
            // section. A section really called General is written "%General" and keeps its name as
            // the prefix.
            if (name.compare("general", Qt::CaseInsensitive) != 0) {
                if (name.compare("%general", Qt::CaseInsensitive) == 0)
                    section = QString::fromLatin1(name.sliced(1));
                else
                    UnescapeKey(name, section);
                section += u'/';
            }
            result.Headers.append(line.toByteArray());
            result.Sections.append(NormalKey(section));
            group = static_cast<int>(result.Headers.size() - 1);
            continue;
        }
        if (span.Equals < 0) {
            if (!line.startsWith(';'))
                result.FormatError = true;
            continue;
        }
        // NextLine gives the position in the whole text; this makes it relative to the line. With
        // "k = 5" starting at 10, Equals is 12, equals is 2 and ValueAt is 3.
        const qsizetype equals = span.Equals - span.Start;
        QString key = section;
        // Trimmed before unescaping, so a blank written as "%20" at either end of the key
        // survives.
        UnescapeKey(Trimmed(line.first(equals)), key);
        key = NormalKey(key);
        if (key.isEmpty()) // "=x" at the top: QSettings cannot write such a key back
            continue;
        TIniEntry entry;
        // A key that decode turns down still gets its entry, with the raw line but no decoded
        // value. An empty decode accepts every key.
        if (!decode || decode(key))
            entry.Value = ReadIniValue(line.sliced(equals + 1));
        entry.Key = key;
        entry.Line = line.toByteArray();
        entry.ValueAt = equals + 1;
        entry.Group = group;
        entry.OpenQuote = span.InQuotes;
        // Entries keep the order of the text, and a repeated key is added again rather than
        // merged.
        result.Entries.append(std::move(entry));
    }
    return result;
}
