// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The values of any INI text, read as the store reads them, and the input itself taken as UTF-16
// for a key and a value: the INI text made in memory is byte for byte the text QSettings writes
// for the same values.
#include "settings/ini_text.h"
#include "settings/ini_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QMap<QString, QVariant> values;
    for (const TIniEntry &entry : ParseIniText(bytes).Entries)
        values.insert(entry.Key, entry.Value);
    QString units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    values.insert(QStringLiteral("UNITS/value"), units);
    values.insert(QStringLiteral("UNITS/") + units, QStringLiteral("key"));

    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("theirs.ini"));
    {
        QSettings ini(name, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return 0;
    }
    QFile theirs(name);
    if (!theirs.open(QIODevice::ReadOnly))
        return 0;
    if (WriteIniText(values) != theirs.readAll()) {
        std::fprintf(stderr, "the text made in memory differs from QSettings' own\n");
        std::abort();
    }
    return 0;
}
