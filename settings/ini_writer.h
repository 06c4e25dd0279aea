// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The INI text of a set of values, byte for byte as QSettings' IniFormat writes it into a new,
// empty file on this platform (not Windows): sections in the order of their names, and the keys
// of each in the order of theirs (both compared as UTF-16, case-sensitively); keys with "%XX",
// "%UXXXX" and "\" (for "/") escapes; values with C escapes, quotes where blanks or ";,=" need
// them, comma lists and the "@Type(...)" forms; "\n" line ends. The store's saves are made of
// it, so the text never passes through a file of QSettings' own.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// Keys as QSettings::setValue() takes them ("SECTION/name"; a key without a slash is in
// [General]); an empty key is left out, as setValue() leaves it out.
QByteArray WriteIniText(const QMap<QString, QVariant> &values);
