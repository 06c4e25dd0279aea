// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Saves big stores for the reliability tests.
//   lumiweft_settings_saver loop <file> <text length>
//       saves generation after generation (each one more than the store holds) until killed;
//   lumiweft_settings_saver limited <file> <text length> <file size limit in bytes>
//       saves once with the size of any file written limited, as on a full disk; prints the
//       error and exits with 3 when the save fails, 0 when it succeeds;
//   lumiweft_settings_saver open <file> <text length> <file size limit in bytes>
//       opens the store with the size of any file written limited, prints its problems and
//       TEXT, then, with the limit lifted, saves a new TEXT as the program does (a new store
//       object) and prints the outcome;
//   lumiweft_settings_saver repeat <file> <text length> <count>
//       saves count generations and ends (for timing a save with /usr/bin/time -v);
//   lumiweft_settings_saver plain <file> <text length> <count>
//       the same values written count times straight through QSettings::sync() on the file,
//       the unsafe way, as the baseline for those figures.
#include "generation_store.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4)
        return 2;
    const QString mode = args[1];
    const QString file = args[2];
    const int textLength = args[3].toInt();
    QTextStream out(stdout);

    if (mode == QLatin1String("loop")) {
        for (;;) {
            TRegIniFile store(file);
            const int generation = store.ReadInteger(SettingsSection, QStringLiteral("LEFT"), 0) + 1;
            WriteGeneration(store, generation, textLength);
            store.Commit();
        }
    }
    if (mode == QLatin1String("limited") && args.size() >= 5) {
        TRegIniFile store(file);
        WriteGeneration(store, 999, textLength);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { args[4].toULong(), args[4].toULong() };
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            store.Commit();
        } catch (const ERegistryError &error) {
            out << QString::fromStdString(error.Message()) << Qt::endl;
            return 3;
        }
        return 0;
    }
    if (mode == QLatin1String("open") && args.size() >= 5) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit limit { args[4].toULong(), old.rlim_max };
        setrlimit(RLIMIT_FSIZE, &limit);
        {
            const TRegIniFile store(file);
            for (const QString &problem : store.OpenProblems())
                out << "problem: " << problem << Qt::endl;
            try {
                out << "TEXT: "
                    << store.ReadString(SettingsSection, QStringLiteral("TEXT"), QStringLiteral("absent"))
                    << Qt::endl;
            } catch (const ERegistryError &error) {
                out << "TEXT: " << QString::fromStdString(error.Message()) << Qt::endl;
            }
        }
        setrlimit(RLIMIT_FSIZE, &old);
        try {
            TRegIniFile store(file);
            store.WriteString(SettingsSection, QStringLiteral("TEXT"), QStringLiteral("saved"));
            store.Commit();
            out << "saved" << Qt::endl;
        } catch (const ERegistryError &error) {
            out << "not saved: " << QString::fromStdString(error.Message()) << Qt::endl;
        }
        return 0;
    }
    if (mode == QLatin1String("repeat") && args.size() >= 5) {
        for (int generation = 1; generation <= args[4].toInt(); ++generation) {
            TRegIniFile store(file);
            WriteGeneration(store, generation, textLength);
            store.Commit();
        }
        return 0;
    }
    if (mode == QLatin1String("plain") && args.size() >= 5) {
        for (int generation = 1; generation <= args[4].toInt(); ++generation) {
            QSettings ini(file, QSettings::IniFormat);
            ini.remove(SettingsSection);
            ini.remove(SchemesSection);
            const QString g = QString::number(generation);
            for (const TSettingRow &row : SettingsTable())
                ini.setValue(SettingsSection + u'/' + row.Name, g);
            ini.setValue(SettingsSection + QStringLiteral("/TEXT"), GenerationText(generation, textLength));
            for (int slot = 0; slot < SchemeSlotCount; ++slot)
                ini.setValue(SchemesSection + u'/' + QString::number(slot),
                    g + u' ' + g + u' ' + g + u' ' + g + QStringLiteral(" 0 ")
                        + GenerationSchemeName(generation, slot));
            ini.sync();
        }
        return 0;
    }
    return 2;
}
