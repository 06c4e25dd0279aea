// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The settings store: one per-user INI file in place of the registry key
// "Software\Quillmere\Lumiweft", with a section (an INI group) per registry subkey.
//
// A TRegIniFile reads the whole store when it is made and keeps every change in memory;
// Commit() writes the complete new store into a new file in the same folder and renames it over
// the old one, so a crash, a kill or a full disk during a save leaves the old settings or the
// new ones, never a mixture. Failures are thrown as ERegistryError with the store's messages.
//
// Reading writes nothing anywhere: the text is read in memory (settings/ini_text.h), and a save
// makes the new text in memory too (settings/ini_writer.h), so it writes one file. Values
// outside SETTINGS and SCHEMES go back into the file as their lines stood, byte for byte,
// whatever their type. A store the user made read-only is never replaced; a save keeps the
// store's mode (a store made here is 0600) and, when the store is a link or a chain of links,
// writes the file at the end of the chain.
//
// A file that cannot be read as a whole (damaged INI text, a file that cannot be opened, values
// of the wrong kind in SETTINGS or SCHEMES) is copied aside, next to it, under
// "<file>.unreadable-YYYYMMDD-HHMMSS", made exclusively with the store's mode and read back
// before it is said to exist; whatever could be read is still available. While such a file has
// not been kept aside, no save replaces it.
#pragma once

#include "errors/error.h"
#include "settings/stored_numbers.h" // the rules ReadInteger, ReadBool and the writers follow

#include <QString>
#include <QStringList>
#include <memory>

class ERegistryError : public ELumiweftError {
public:
    explicit ERegistryError(const QString &message)
        : ELumiweftError(message.toStdString())
    { }
};

class TRegIniFile {
public:
    // Opens the user's store (QSettings' IniFormat, UserScope, "Quillmere", "Lumiweft"),
    // creating its folder and an empty file when they are missing.
    TRegIniFile();
    // Opens the store in the given file (tests, tools).
    explicit TRegIniFile(const QString &fileName);
    // One object a store: a copy would save changes the other never sees.
    TRegIniFile(const TRegIniFile &) = delete;
    TRegIniFile &operator=(const TRegIniFile &) = delete;
    ~TRegIniFile();

    // The file QSettings names for the user's store.
    static QString DefaultFileName();

    QString FileName() const;

    // Reading rules: a missing section or value gives the default; a present empty string is
    // the empty string. Integers and booleans are read as settings/stored_numbers.h says;
    // anything that does not read whole gives the default. A value that is not a string throws
    // "Invalid data type for '<name>'".
    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;

    void WriteString(const QString &section, const QString &name, const QString &value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteBool(const QString &section, const QString &name, bool value);
    // Removes the section with every value in it; a missing section is no error.
    void EraseSection(const QString &section);

    // Writes the store as it now stands, atomically. Throws "Failed to create key <key>" when the
    // folder or the new file cannot be made, "Failed to set data for '<section>'" when writing
    // or the rename fails, with the system's reason. After a failure the old file is untouched.
    void Commit();

    // Problems found while opening (the file could not be parsed, or could not be read or
    // made). When the file itself was the problem, it has been copied aside
    // (KeptAsideFileName()), so that a later save replaces nothing the user had.
    QStringList OpenProblems() const;
    QString KeptAsideFileName() const;
    // Copies the file as it was read aside, unless that was done already (the loader calls
    // this when a value could not be used, so that the next save cannot lose it). Returns the
    // name of the copy, empty when none could be made.
    QString KeepAside();

private:
    struct Data;
    std::unique_ptr<Data> d;
};
