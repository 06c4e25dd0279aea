// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini_writer.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringEncoder>
#include <QStringList>

namespace {

// Uses the low four bits alone, so a caller shifts the digit it wants down and need not mask: for
// 0xE9, `ch >> 4` gives 'E' and `ch` gives '9'.
char HexUpper(uint value)
{
    return "0123456789ABCDEF"[value & 15u];
}

// Works for section names and keys alike and leaves pure ASCII in out. '%' is itself escaped, as
// "%25", so an escape cannot be mistaken for text: "a b/é" becomes "a%20b\%E9". It goes by UTF-16
// unit, so a surrogate pair becomes two "%U" escapes.
void AppendKey(QStringView key, QByteArray &out)
{
    for (const QChar c : key) {
        const uint ch = c.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')
            || ch == '_' || ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += HexUpper(ch >> 4);
            out += HexUpper(ch);
        } else {
            out += "%U";
            // Four digits, highest first, leading zeros kept: U+0142 gives "%U0142".
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexUpper(ch >> shift);
        }
    }
}

bool IsHexDigit(uint ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void AppendString(const QString &text, QByteArray &out)
{
    // The "@ByteArray(", "@Variant(" and "@DateTime(" forms hold bytes, one character each:
    // those from 0x7F up are escaped rather than encoded.
    const bool encode = !text.startsWith(QLatin1String("@ByteArray("))
        && !text.startsWith(QLatin1String("@Variant(")) && !text.startsWith(QLatin1String("@DateTime("));
    // Decides what is copied as it stands. From 0x7F up that holds only when encoding; in the byte
    // forms those go to the switch below and come out as "\x..".
    const auto plain
        = [encode](uint ch) { return ch > 0x1F && ch != '"' && ch != '\\' && (encode || ch < 0x7F); };
    // One encoder for the whole value, fed the runs of plain characters in order: a surrogate
    // pair comes out as one character, a lone surrogate as the encoder makes it, wherever the
    // runs are cut.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    const bool needsQuotes = text.contains(u';') || text.contains(u',') || text.contains(u'=');
    bool escapeNextIfHexDigit = false; // "\0" and "\x.." run on into hex digits that follow
    const qsizetype start = out.size();
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        const uint ch = view[i].unicode();
        // After 0x01 a 'b' copied as it stands would give "\x1b", one character 0x1B; written as
        // "\x62" it gives "\x1\x62", two. The flag stays set, since "\x62" would run on into a
        // further digit just the same.
        if (escapeNextIfHexDigit && IsHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            ++i;
            continue;
        }
        escapeNextIfHexDigit = false;
        if (plain(ch)) {
            // Only the first character of a run needs the hex digit check above: the later ones
            // follow a plain character, not an escape.
            qsizetype end = i + 1;
            while (end < view.size() && plain(view[end].unicode()))
                ++end;
            if (encode)
                out += toUtf8(view.sliced(i, end - i));
            else
                out += view.sliced(i, end - i).toLatin1();
            i = end;
            continue;
        }
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += static_cast<char>(ch);
            break;
        default: // the other control characters, and in the byte forms 0x7F and up
            out += "\\x" + QByteArray::number(ch, 16);
            escapeNextIfHexDigit = true;
        }
        ++i;
    }
    // Blanks at the ends would be trimmed on reading without quotes. The size check covers empty
    // text, where out.back() would be the blank of a list's ", " rather than part of this item.
    // Empty text thus stays unquoted.
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// Gives the text before any escaping, which AppendString does afterwards. Numbers and booleans
// lose their type here: the int 5 and the string "5" give the same text.
QString VariantToString(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Latin-1 makes one character of each byte, NULs included, which is what AppendString
        // expects of this form.
        return QLatin1String("@ByteArray(") + QLatin1StringView(bytes.constData(), bytes.size()) + u')';
    }
    case QMetaType::QKeySequence:
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + u')';
        // A doubled '@' keeps a user's text from being taken for a typed form: "@Size(1 2)" goes
        // out as "@@Size(1 2)". This also keeps AppendString from treating a string that begins
        // "@ByteArray(" as bytes.
        if (text.startsWith(u'@'))
            text.prepend(u'@');
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // The bytes do not say which stream version made them, so it is fixed for each form;
            // changing it would make values a reader of the format misreads.
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return (dateTime ? QLatin1String("@DateTime(") : QLatin1String("@Variant("))
            + QLatin1StringView(bytes.constData(), bytes.size()) + u')';
    }
    }
}

void AppendValue(const QVariant &value, QByteArray &out)
{
    // A list of one is not written as a list: a string read back would not tell it from one.
    const int type = value.metaType().id();
    // A QVariantList of one goes to VariantToString and becomes "@Variant(...)"; a QStringList of
    // one comes out as its item alone, without a comma.
    if (type == QMetaType::QStringList || (type == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList items = value.toList();
        // The same text as for an invalid value, so the two cannot be told apart on reading.
        if (items.isEmpty())
            out += "@Invalid()";
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i != 0)
                out += ", ";
            // Each item is quoted by itself, so a comma inside one does not split it: "a,b" and
            // "c" give `"a,b", c`.
            AppendString(VariantToString(items[i]), out);
        }
    } else {
        AppendString(VariantToString(value), out);
    }
}

// As QSettings keeps a key: no slash at either end, none doubled.
QString NormalKey(const QString &key)
{
    if (!key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//")))
        return key;
    // "/a//b/" becomes "a/b".
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

} // namespace

QByteArray WriteIniText(const QMap<QString, QVariant> &values)
{
    // Section -> key -> value; a key that comes out the same as an earlier one replaces it.
    QMap<QString, QMap<QString, QVariant>> sections;
    // Regrouping is needed because whole keys sort differently from sections: "A-B/y" comes before
    // "A/x" ('-' is below '/'), yet section "A" goes before "A-B". When two keys normalise alike
    // the later in map order wins: "/a" is visited before "a", so the value of "a" stays.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        const QString key = NormalKey(it.key());
        // Only the first slash splits: "A/b/c" is key "b/c" of section "A", written "b\c".
        const qsizetype slash = key.indexOf(u'/');
        if (slash < 0)
            sections[QString()].insert(key, it.value());
        else
            sections[key.first(slash)].insert(key.sliced(slash + 1), it.value());
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section != sections.cbegin())
            out += '\n';
        QByteArray header;
        AppendKey(section.key(), header);
        // An empty name is the top level alone, as a normalised key has no leading slash. It sorts
        // first, so [General] opens the text when present.
        if (header.isEmpty())
            out += "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + header + ']';
        out += '\n';
        for (auto it = section->cbegin(); it != section->cend(); ++it) {
            AppendKey(it.key(), out);
            out += '=';
            // Line breaks inside a value are escaped by AppendString, so each entry takes exactly
            // one line.
            AppendValue(it.value(), out);
            out += '\n';
        }
    }
    return out;
}
