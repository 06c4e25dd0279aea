// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The INI text of the store, read in memory with the rules QSettings' IniFormat reads it by:
// lines (a quoted part or a backslash carries a value over a line break; ';' starts a
// comment), "[section]" headers ("General" is the top level, "%General" a section of that
// name), keys with "%XX", "%UXXXX" and "\" (for "/") escapes, and values with C escapes,
// quotes, comma lists and the "@Type(...)" forms. Nothing is written anywhere while reading,
// and no cache stands between the bytes and what they say.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

struct TIniEntry {
    QString Key; // the whole key, "SECTION/name", slashes normalised as QSettings keeps them
    QVariant Value; // as QSettings gives it: a QString for a plain string (invalid when not decoded)
    QByteArray Line; // the key's line as it stands in the text (without its line break)
    qsizetype ValueAt = 0; // where the value's text starts in Line
    int Group = 0; // index into TIniText::Headers of the section header it stands under
    bool OpenQuote = false; // the line runs to the end of the text inside quotes
};

struct TIniText {
    QList<QByteArray> Headers { QByteArray() }; // raw header lines; 0 is the top, before any
    QStringList Sections { QString() }; // the section each header names ("" for the top level)
    QList<TIniEntry> Entries; // in the order of the text; a later key of the same name wins
    bool FormatError = false; // a line without "=" or a header without "]"
};

// Reads the text (a UTF-8 byte-order mark at its start is skipped). When decode is given, only
// the values of the keys it accepts are decoded (a value in Qt's "@Variant(...)" form of a type
// this program does not know would otherwise be warned about for nothing).
TIniText ParseIniText(QByteArrayView data, const std::function<bool(const QString &key)> &decode = {});

// The value a value's text stands for, as QSettings reads it.
QVariant ReadIniValue(QByteArrayView text);

// Whether the value read is a plain string, as the store's own values must be.
inline bool IsStringValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}
