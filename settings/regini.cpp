// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/regini.h"

#include "settings/ini_text.h"
#include "settings/ini_writer.h"
#include "settings/stored_numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace {

const QString AsideMarker = QStringLiteral(".unreadable-");
const QString SavingMarker = QStringLiteral(".saving-");

std::filesystem::path ToPath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString Reason(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

QString ErrnoReason()
{
    return Reason(std::error_code(errno, std::generic_category()));
}

bool IsOurSection(const QString &key)
{
    return key.startsWith(QLatin1String("SETTINGS/")) || key.startsWith(QLatin1String("SCHEMES/"));
}

using TValueMap = QMap<QString, QVariant>;

// A value of another program's (outside SETTINGS and SCHEMES), kept as its line stood in the
// file: whatever its type, it goes back byte for byte.
struct TRawLine {
    QByteArray Line;
    qsizetype ValueAt = 0; // where the value's text starts in Line
    int Group = 0;
    qsizetype Order = 0;
};

// Whether the line, written back on a line of its own, reads as the same value and ends there
// (a line cut off inside quotes or after a backslash would swallow the next one).
bool StandsAlone(const TIniEntry &entry)
{
    const TIniText text
        = ParseIniText("[s]\n" + entry.Line + "\nz=x\n", [](const QString &) { return false; });
    return !entry.OpenQuote && text.Entries.size() == 2 && text.Entries[0].Line == entry.Line
        && text.Entries[1].Line == "z=x";
}

QString StatReason(int error)
{
    return Reason(std::error_code(error, std::generic_category()));
}

#ifdef Q_OS_UNIX
// Why a file of `size` bytes in `folder` may have come out short when the writer said nothing.
QString ShortWriteReason(const QString &folder, qint64 size)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && static_cast<qint64>(limit.rlim_cur) < size)
        return StatReason(EFBIG);
    struct statvfs room { };
    if (::statvfs(QFile::encodeName(folder).constData(), &room) == 0
        && static_cast<qint64>(room.f_bavail) * static_cast<qint64>(room.f_frsize) < size + 65536)
        return StatReason(ENOSPC);
    return QStringLiteral("it does not read back as it was written");
}
#else
QString ShortWriteReason(const QString &, qint64)
{
    return QStringLiteral("it does not read back as it was written");
}
#endif

// The end of a chain of links (a link to a link to the file), or the name itself.
QString EndOfLinks(const QString &name)
{
    std::filesystem::path path = ToPath(QFileInfo(name).absoluteFilePath());
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path.string()))).absoluteFilePath();
}

// Our own values must read back exactly. Another program's value written in QSettings' form
// (one whose line could not go back as it stood) need only be there: that form does not give
// every value back as it took it (a list of strings with a NUL in them comes back as a list of
// variants, bytes that are not UTF-8 are replaced).
bool SameValue(const QString &key, const QVariant &written, const QVariant &read)
{
    return !IsOurSection(key) || (written.typeId() == read.typeId() && written == read);
}

bool SameStore(const TValueMap &written, const TValueMap &read)
{
    if (written.size() != read.size())
        return false;
    for (auto w = written.cbegin(), r = read.cbegin(); w != written.cend(); ++w, ++r)
        if (w.key() != r.key() || !SameValue(w.key(), w.value(), r.value()))
            return false;
    return true;
}

// Stores this process could not read (or keep aside) when it opened them: what the program
// holds is not what they hold, so a save must not replace them before they are kept aside.
QSet<QString> &UnreadStores()
{
    static QSet<QString> stores;
    return stores;
}

} // namespace

struct TRegIniFile::Data {
    QString fileName;
    TValueMap values; // "SECTION/name" -> the value as the INI file gave it
    QMap<QString, TRawLine> raw; // the values of other programs, as their lines stood
    QList<QByteArray> headers { QByteArray() }; // the section headers those lines stood under
    QByteArray bytes; // the file as it was read
    bool bytesRead = false;
    bool exists = false; // the file was there when it was opened
    QStringList problems;
    QString keptAside;
    QString keepAsideError;
    QString firstChangedSection;

    void Open();
    void Parse();
    void Changed(const QString &section)
    {
        if (firstChangedSection.isEmpty())
            firstChangedSection = section;
    }
    QString MakeCopyAside(const QString &name);
};

void TRegIniFile::Data::Open()
{
    const QFileInfo info(fileName);
    std::error_code error;
    std::filesystem::create_directories(ToPath(info.absolutePath()), error);
    if (error) {
        problems << QCoreApplication::translate("TRegIniFile", "Failed to create key %1: %2")
                        .arg(fileName, Reason(error));
        return;
    }
    if (info.isDir()) {
        problems << QCoreApplication::translate(
            "TRegIniFile", "Failed to create key %1: a folder of that name is in the way")
                        .arg(fileName);
        return;
    }
    QFile file(fileName);
    if (!file.exists()) {
#ifdef Q_OS_UNIX
        // A store of the user's alone, as the saves make it.
        const int fd
            = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            bytesRead = true;
            return;
        }
        const QString reason = ErrnoReason();
#else
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            bytesRead = true;
            return;
        }
        const QString reason = file.errorString();
#endif
        if (!file.exists()) { // not made by another copy of the program meanwhile either
            problems << QCoreApplication::translate("TRegIniFile", "Failed to create key %1: %2")
                            .arg(fileName, reason);
            return;
        }
    }
    exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        problems << QCoreApplication::translate("TRegIniFile", "The settings file %1 could not be read: %2")
                        .arg(fileName, file.errorString());
        return;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problems << QCoreApplication::translate("TRegIniFile", "The settings file %1 could not be read: %2")
                        .arg(fileName, file.errorString());
        bytes.clear();
        return;
    }
    bytesRead = true;
    Parse();
}

void TRegIniFile::Data::Parse()
{
    if (bytes.isEmpty())
        return;
    const TIniText text = ParseIniText(bytes, [](const QString &key) { return IsOurSection(key); });
    headers = text.Headers;
    qsizetype order = 0;
    for (const TIniEntry &entry : text.Entries) {
        raw.remove(entry.Key); // a later line of the same key is the one that counts
        const bool underOurHeader = IsOurSection(text.Sections[entry.Group] + u'/');
        if (!IsOurSection(entry.Key) && !underOurHeader && StandsAlone(entry)) {
            raw.insert(entry.Key, TRawLine { entry.Line, entry.ValueAt, entry.Group, order++ });
            values.insert(entry.Key, QVariant()); // read from the line only when asked for
        } else {
            values.insert(entry.Key,
                IsOurSection(entry.Key) ? entry.Value
                                        : ReadIniValue(QByteArrayView(entry.Line).sliced(entry.ValueAt)));
        }
    }
    if (text.FormatError)
        problems << QCoreApplication::translate(
            "TRegIniFile", "The settings file %1 is damaged: the parts that could not be read are left out")
                        .arg(fileName);
}

TRegIniFile::TRegIniFile()
    : TRegIniFile(DefaultFileName())
{ }

TRegIniFile::TRegIniFile(const QString &fileName)
    : d(std::make_unique<Data>())
{
    // A store that is a link to a file elsewhere (a folder of dotfiles), even through further
    // links, is saved into that file, so every link stays a link.
    d->fileName = EndOfLinks(fileName);
    d->Open();
    bool wrongKind = false;
    for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
        if (IsOurSection(it.key()) && !IsStringValue(it.value()))
            wrongKind = true;
    if (!d->problems.isEmpty() || wrongKind) {
        if (QFileInfo(d->fileName).isFile() && KeepAside().isEmpty()) {
            d->problems << QCoreApplication::translate(
                "TRegIniFile", "The settings file %1 could not be kept aside: %2")
                               .arg(d->fileName, d->keepAsideError);
            UnreadStores().insert(d->fileName);
        }
    }
    if (d->exists && !d->bytesRead && d->keptAside.isEmpty())
        UnreadStores().insert(d->fileName);
}

TRegIniFile::~TRegIniFile() = default;

QString TRegIniFile::DefaultFileName()
{
    return QSettings(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillmere"), QStringLiteral("Lumiweft"))
        .fileName();
}

QString TRegIniFile::FileName() const
{
    return d->fileName;
}

QString TRegIniFile::ReadString(
    const QString &section, const QString &name, const QString &defaultValue) const
{
    const QString key = section + u'/' + name;
    const auto it = d->values.constFind(key);
    if (it == d->values.cend())
        return defaultValue;
    const auto raw = d->raw.constFind(key);
    const QVariant value
        = raw == d->raw.cend() ? it.value() : ReadIniValue(QByteArrayView(raw->Line).sliced(raw->ValueAt));
    if (!IsStringValue(value))
        throw ERegistryError(
            QCoreApplication::translate("TRegIniFile", "Invalid data type for '%1'").arg(name));
    return value.toString();
}

int TRegIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    if (!d->values.contains(section + u'/' + name))
        return defaultValue;
    int value = 0;
    return ReadStoredInteger(ReadString(section, name, QString()), value) ? value : defaultValue;
}

bool TRegIniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    if (!d->values.contains(section + u'/' + name))
        return defaultValue;
    bool value = false;
    return ReadStoredBool(ReadString(section, name, QString()), value) ? value : defaultValue;
}

void TRegIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    d->Changed(section);
    const QString key = section + u'/' + name;
    d->values.insert(key, value);
    d->raw.remove(key);
}

void TRegIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, StoredInteger(value));
}

void TRegIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, StoredBool(value));
}

void TRegIniFile::EraseSection(const QString &section)
{
    d->Changed(section);
    const QString prefix = section + u'/';
    for (auto it = d->values.begin(); it != d->values.end();) {
        if (it.key().startsWith(prefix)) {
            d->raw.remove(it.key());
            it = d->values.erase(it);
        } else {
            ++it;
        }
    }
}

void TRegIniFile::Commit()
{
    const QFileInfo info(d->fileName);
    const QString folder = info.absolutePath();
    std::error_code error;
    std::filesystem::create_directories(ToPath(folder), error);
    if (error)
        throw ERegistryError(QCoreApplication::translate("TRegIniFile", "Failed to create key %1: %2")
                                 .arg(d->fileName, Reason(error)));

    const QString section = d->firstChangedSection.isEmpty() ? info.fileName() : d->firstChangedSection;
    auto failedToSet = [&](const QString &reason) {
        return ERegistryError(QCoreApplication::translate("TRegIniFile", "Failed to set data for '%1': %2")
                                  .arg(section, reason));
    };

    // The store as it stands: its mode is kept, and a store the user made read-only stays as it is.
    std::optional<mode_t> mode;
#ifdef Q_OS_UNIX
    struct stat old { };
    if (::stat(QFile::encodeName(d->fileName).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
        if ((*mode & 0222) == 0)
            throw failedToSet(QStringLiteral("the settings file %1 is read-only").arg(d->fileName));
    }
#endif
    // A store that was not read as it stands is kept aside before anything replaces it.
    if (UnreadStores().contains(d->fileName)) {
        if (!d->bytesRead || KeepAside().isEmpty())
            throw failedToSet(
                QStringLiteral("the settings file %1 could not be read or kept aside, so it is "
                               "not replaced%2")
                    .arg(d->fileName,
                        d->keepAsideError.isEmpty() ? QString() : QStringLiteral(": ") + d->keepAsideError));
        UnreadStores().remove(d->fileName);
    }
    const QString newTemplate = folder + u'/' + info.fileName() + SavingMarker + QStringLiteral("XXXXXX");

    // The INI text of every value that is not kept as its line stood, as QSettings writes it.
    // It must read back as exactly these values.
    TValueMap written;
    for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
        if (!d->raw.contains(it.key()))
            written.insert(it.key(), it.value());
    const QByteArray text = WriteIniText(written);
    QMap<QString, QByteArray> lines; // the line of each of those values in that text
    {
        TValueMap check;
        for (const TIniEntry &entry :
            ParseIniText(text, [&written](const QString &key) { return written.contains(key); }).Entries) {
            check.insert(entry.Key, entry.Value);
            lines.insert(entry.Key, entry.Line);
        }
        if (!SameStore(written, check))
            throw failedToSet(QStringLiteral("the values do not read back as they were written"));
    }

    // The lines of other programs: those at the top first (they belong before any header),
    // the others under their headers, in the order they stood.
    QList<QList<const TRawLine *>> groups(d->headers.size());
    for (const TRawLine &line : d->raw)
        groups[line.Group].append(&line);
    for (auto &group : groups)
        std::sort(group.begin(), group.end(),
            [](const TRawLine *a, const TRawLine *b) { return a->Order < b->Order; });
    QByteArray bytes;
    for (const TRawLine *line : groups[0])
        bytes += line->Line + '\n';
    bytes += text;
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    for (qsizetype g = 1; g < groups.size(); ++g) {
        if (groups[g].isEmpty())
            continue;
        // A header cut short ("[OTHER") names its section all the same; written back whole.
        bytes += d->headers[g] + (d->headers[g].contains(']') ? "\n" : "]\n");
        for (const TRawLine *line : groups[g])
            bytes += line->Line + '\n';
    }
    // A reader takes a byte-order mark at the start for the encoding, not for text: a first line
    // that begins with one (it followed the file's own mark) keeps it only behind another.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.prepend("\xef\xbb\xbf");
    // Together they must still read as every value, each from its own line.
    if (!d->raw.isEmpty()) {
        QMap<QString, QByteArray> found;
        for (const TIniEntry &entry : ParseIniText(bytes, [](const QString &) { return false; }).Entries)
            found.insert(entry.Key, entry.Line);
        for (auto it = d->values.cbegin(); it != d->values.cend(); ++it) {
            const auto raw = d->raw.constFind(it.key());
            if (found.value(it.key()) != (raw != d->raw.cend() ? raw->Line : lines.value(it.key())))
                throw failedToSet(QStringLiteral("the value '%1' could not be kept as it was").arg(it.key()));
        }
        if (found.size() != d->values.size())
            throw failedToSet(QStringLiteral("the values of other programs could not be kept as they were"));
    }

    // The new store, written and flushed to the disk, then renamed over the old one.
    //
    // Not through QSaveFile, though it makes the same new-file-and-rename: Qt 6.4's
    // QSaveFile::commit() calls fdatasync() and ignores what it returns, so a write that the disk
    // refuses only when it is flushed (a failing disk, a full quota or network share) would still
    // be renamed over the old store and reported as a success; nor does it sync the folder, so
    // the rename itself could be lost in a crash. Here each of those steps is checked.
    QTemporaryFile made(newTemplate); // made exclusively, 0600 until it takes the old mode
    made.setAutoRemove(false);
    if (!made.open())
        throw ERegistryError(QCoreApplication::translate("TRegIniFile", "Failed to create key %1: %2")
                                 .arg(d->fileName, made.errorString()));
    struct Remover {
        QString name;
        ~Remover()
        {
            if (!name.isEmpty())
                QFile::remove(name);
        }
    } remover { made.fileName() };
    if (made.write(bytes) != bytes.size() || !made.flush())
        // A write cut short by a full disk or a size limit is not always reported as an error.
        throw failedToSet(QStringLiteral("%1: %2").arg(made.fileName(),
            made.error() != QFileDevice::NoError ? made.errorString()
                                                 : ShortWriteReason(folder, bytes.size())));
#ifdef Q_OS_UNIX
    if (mode && ::fchmod(made.handle(), *mode) != 0)
        throw failedToSet(QStringLiteral("%1: %2").arg(made.fileName(), ErrnoReason()));
    if (::fsync(made.handle()) != 0)
        throw failedToSet(QStringLiteral("%1: %2").arg(made.fileName(), ErrnoReason()));
#endif
    made.close();
    if (made.error() != QFileDevice::NoError)
        throw failedToSet(QStringLiteral("%1: %2").arg(made.fileName(), made.errorString()));

    std::filesystem::rename(ToPath(made.fileName()), ToPath(d->fileName), error);
    if (error)
        throw failedToSet(QStringLiteral("%1: %2").arg(d->fileName, Reason(error)));
    remover.name.clear();

#ifdef Q_OS_UNIX
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
#endif

    // New files of saves that were cut off (a kill, a crash) are of no use to anyone.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QFileInfoList leftovers = QDir(folder).entryInfoList(
        QStringList { info.fileName() + SavingMarker + u'*' }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &leftover : leftovers)
        if (leftover.lastModified().toUTC() < stale)
            QFile::remove(leftover.absoluteFilePath());
}

QStringList TRegIniFile::OpenProblems() const
{
    return d->problems;
}

QString TRegIniFile::KeptAsideFileName() const
{
    return d->keptAside;
}

// Writes the bytes read into a new file of that name, made exclusively (a name that exists,
// a planted link included, is never opened), with the store's mode, and reads it back.
QString TRegIniFile::Data::MakeCopyAside(const QString &name)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(name);
    struct stat store { };
    const mode_t mode
        = ::stat(QFile::encodeName(fileName).constData(), &store) == 0 ? (store.st_mode & 0777) : 0600;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        keepAsideError = QStringLiteral("%1: %2").arg(name, ErrnoReason());
        return {};
    }
    auto fail = [&](int error) {
        keepAsideError = QStringLiteral("%1: %2").arg(name, StatReason(error));
        ::close(fd);
        ::unlink(path.constData());
        return QString();
    };
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        keepAsideError = QStringLiteral("%1: %2").arg(name, ErrnoReason());
        ::unlink(path.constData());
        return {};
    }
    // The copy is only said to exist once it reads back whole.
    QFile back(name);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes) {
        keepAsideError = QStringLiteral("%1: the copy does not read back as the file").arg(name);
        ::unlink(path.constData());
        return {};
    }
    return name;
#else
    QFile copy(name);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(bytes) != bytes.size()
        || !copy.flush()) {
        keepAsideError = QStringLiteral("%1: %2").arg(name, copy.errorString());
        copy.remove();
        return {};
    }
    return name;
#endif
}

QString TRegIniFile::KeepAside()
{
    if (!d->keptAside.isEmpty())
        return d->keptAside;
    const QFileInfo info(d->fileName);
    if (!info.isFile())
        return {};
    const QDir folder = info.absoluteDir();

    if (d->bytesRead) {
        // The same contents kept aside before (an earlier start that met the same file) is enough.
        const QFileInfoList earlier = folder.entryInfoList(
            QStringList { info.fileName() + AsideMarker + u'*' }, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo &candidate : earlier) {
            if (candidate.isSymLink() || candidate.size() != d->bytes.size())
                continue;
            QFile file(candidate.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll() == d->bytes)
                return d->keptAside = candidate.absoluteFilePath();
        }
    }

    const QString stem = d->fileName + AsideMarker
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (d->bytesRead) {
        for (int n = 1; n < 100; ++n) {
            const QString name = n == 1 ? stem : stem + u'-' + QString::number(n);
            if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
                continue;
            const QString made = d->MakeCopyAside(name);
            if (!made.isEmpty())
                return d->keptAside = made;
            if (!QFileInfo(name).isSymLink() && !QFileInfo::exists(name))
                return {}; // a real failure, not a name taken meanwhile
        }
        return {};
    }
    // A file that cannot be read cannot be copied either: move it aside and start afresh.
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + u'-' + QString::number(n);
    std::error_code error;
    std::filesystem::rename(ToPath(d->fileName), ToPath(name), error);
    if (error) {
        d->keepAsideError = QStringLiteral("%1: %2").arg(d->fileName, Reason(error));
        return {};
    }
#ifdef Q_OS_UNIX
    const int fd
        = ::open(QFile::encodeName(d->fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
#endif
    return d->keptAside = name;
}
