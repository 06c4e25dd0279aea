#include "settings/regini.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Up to eight hex digits, taken as an unsigned 32-bit number and wrapped into the signed range.
bool ReadHex(QStringView digits, bool negative, int &value)
{
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    quint32 v = 0;
    for (QChar c : digits) {
        const int h = HexDigit(c);
        if (h < 0)
            return false;
        v = v * 16u + static_cast<quint32>(h);
    }
    if (negative)
        v = 0u - v;
    value = static_cast<int>(v);
    return true;
}

bool ReadDecimal(QStringView digits, bool negative, int &value)
{
    if (digits.isEmpty())
        return false;
    qint64 v = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return false;
        v = v * 10 + (u - u'0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = static_cast<int>(v);
    return true;
}

// An optional sign, then decimal digits or "$" and hex digits, up to the end of the text.
bool ReadSignedNumber(QStringView text, int &value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i < text.size() && text[i] == u'$')
        return ReadHex(text.mid(i + 1), negative, value);
    return ReadDecimal(text.mid(i), negative, value);
}

bool IsOurSection(const QString &key)
{
    return key.startsWith(QLatin1String("SETTINGS/")) || key.startsWith(QLatin1String("SCHEMES/"));
}

using TValueMap = QMap<QString, QVariant>;

// QSettings keeps a cache of the files it has read, checked by size and time stamp only; a
// store replaced twice within one tick of the file system clock could be taken from it. So
// bytes are always parsed from a private copy under a name no cache knows.
// The copy goes to the temporary folder, or beside the store (under the name of a save in
// progress) when that cannot take it.
QSettings::Status ParseIni(const QByteArray &bytes, TValueMap &values, const QString &storeName)
{
    auto made = [&bytes](QTemporaryFile &file) {
        return file.open() && file.write(bytes) == bytes.size() && file.flush();
    };
    QTemporaryFile inTemp(QDir::tempPath() + QStringLiteral("/lumiweft-read-XXXXXX.ini"));
    QTemporaryFile beside(storeName + SavingMarker + QStringLiteral("XXXXXX"));
    QTemporaryFile &copy = made(inTemp) ? inTemp : beside;
    if (&copy == &beside) {
        inTemp.remove();
        if (!made(beside))
            return QSettings::AccessError;
    }
    copy.close();
    QSettings ini(copy.fileName(), QSettings::IniFormat);
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys) {
        // Kept in the form QSettings writes it back in ("a//b/" is "a/b"); a key that comes to
        // nothing (an INI line "=x") cannot be written at all.
        const QString normal = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
        if (!normal.isEmpty())
            values.insert(normal, ini.value(key));
    }
    return ini.status();
}

// Whether the parsed text holds exactly the store: every value of ours equal, the others of
// the same kind.
bool SameStore(const TValueMap &written, const TValueMap &read)
{
    if (written.size() != read.size())
        return false;
    for (auto w = written.cbegin(), r = read.cbegin(); w != written.cend(); ++w, ++r) {
        if (w.key() != r.key())
            return false;
        if (IsOurSection(w.key()) ? w.value() != r.value() : w.value().typeId() != r.value().typeId())
            return false;
    }
    return true;
}

} // namespace

ERegistryError::ERegistryError(const QString &message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{ }

struct TRegIniFile::Data {
    QString fileName;
    TValueMap values; // "SECTION/name" -> the value as the INI file gave it
    QByteArray bytes; // the file as it was read
    bool bytesRead = false;
    QStringList problems;
    QString keptAside;
    QString firstChangedSection;

    void Open();
    void Parse();
    void Changed(const QString &section)
    {
        if (firstChangedSection.isEmpty())
            firstChangedSection = section;
    }
};

void TRegIniFile::Data::Open()
{
    const QFileInfo info(fileName);
    std::error_code error;
    std::filesystem::create_directories(ToPath(info.absolutePath()), error);
    if (error) {
        problems << QStringLiteral("Failed to create key %1: %2").arg(fileName, Reason(error));
        return;
    }
    if (info.isDir()) {
        problems
            << QStringLiteral("Failed to create key %1: a folder of that name is in the way").arg(fileName);
        return;
    }
    QFile file(fileName);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            bytesRead = true;
            return;
        }
        if (!file.exists()) { // not made by another copy of the program meanwhile either
            problems << QStringLiteral("Failed to create key %1: %2").arg(fileName, file.errorString());
            return;
        }
    }
    if (!file.open(QIODevice::ReadOnly)) {
        problems
            << QStringLiteral("The settings file %1 could not be read: %2").arg(fileName, file.errorString());
        return;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        problems
            << QStringLiteral("The settings file %1 could not be read: %2").arg(fileName, file.errorString());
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
    const QSettings::Status status = ParseIni(bytes, values, fileName);
    if (status == QSettings::FormatError)
        problems << QStringLiteral(
            "The settings file %1 is damaged: the parts that could not be read are left out")
                        .arg(fileName);
    else if (status == QSettings::AccessError)
        problems << QStringLiteral("The settings file %1 could not be read").arg(fileName);
}

TRegIniFile::TRegIniFile()
    : TRegIniFile(DefaultFileName())
{ }

TRegIniFile::TRegIniFile(const QString &fileName)
    : d(std::make_shared<Data>())
{
    // A store that is a link to a file elsewhere (a folder of dotfiles) is saved into that
    // file, so the link stays a link.
    const QFileInfo info(fileName);
    d->fileName
        = info.isSymLink() ? QFileInfo(info.symLinkTarget()).absoluteFilePath() : info.absoluteFilePath();
    d->Open();
    bool wrongKind = false;
    for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
        if (IsOurSection(it.key()) && it.value().typeId() != QMetaType::QString)
            wrongKind = true;
    if (!d->problems.isEmpty() || wrongKind) {
        if (QFileInfo(d->fileName).isFile() && KeepAside().isEmpty())
            d->problems << QStringLiteral("The settings file %1 could not be kept aside").arg(d->fileName);
    }
}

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
    const auto it = d->values.constFind(section + u'/' + name);
    if (it == d->values.cend())
        return defaultValue;
    if (it.value().typeId() != QMetaType::QString)
        throw ERegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return it.value().toString();
}

int TRegIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    if (!d->values.contains(section + u'/' + name))
        return defaultValue;
    const QString text = ReadString(section, name, QString());
    int value = 0;
    return ReadStoredInteger(text, value) ? value : defaultValue;
}

bool TRegIniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    d->Changed(section);
    d->values.insert(section + u'/' + name, value);
}

void TRegIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TRegIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TRegIniFile::EraseSection(const QString &section)
{
    d->Changed(section);
    const QString prefix = section + u'/';
    for (auto it = d->values.begin(); it != d->values.end();) {
        if (it.key().startsWith(prefix))
            it = d->values.erase(it);
        else
            ++it;
    }
}

void TRegIniFile::Commit()
{
    const QFileInfo info(d->fileName);
    const QString folder = info.absolutePath();
    std::error_code error;
    std::filesystem::create_directories(ToPath(folder), error);
    if (error)
        throw ERegistryError(QStringLiteral("Failed to create key %1: %2").arg(d->fileName, Reason(error)));

    const QString section = d->firstChangedSection.isEmpty() ? info.fileName() : d->firstChangedSection;
    auto failedToSet = [&](const QString &reason) {
        return ERegistryError(QStringLiteral("Failed to set data for '%1': %2").arg(section, reason));
    };
    const QString newTemplate = folder + u'/' + info.fileName() + SavingMarker + QStringLiteral("XXXXXX");

    // The INI text as QSettings writes it, made in a new, empty file of our own (so that
    // QSettings finds nothing to merge with) and read back.
    QByteArray bytes;
    {
        QTemporaryFile scratch(newTemplate);
        if (!scratch.open())
            throw ERegistryError(
                QStringLiteral("Failed to create key %1: %2").arg(d->fileName, scratch.errorString()));
        scratch.close();
        {
            QSettings ini(scratch.fileName(), QSettings::IniFormat);
            for (auto it = d->values.cbegin(); it != d->values.cend(); ++it)
                ini.setValue(it.key(), it.value());
            ini.sync();
            if (ini.status() != QSettings::NoError)
                throw failedToSet(
                    QStringLiteral("the new file %1 could not be written").arg(scratch.fileName()));
        }
        QFile written(scratch.fileName());
        if (!written.open(QIODevice::ReadOnly))
            throw failedToSet(QStringLiteral("%1: %2").arg(scratch.fileName(), written.errorString()));
        bytes = written.readAll();
    }
    // QSettings does not report every failed write (a full disk can leave its file cut short
    // with no error), so the text must read back as exactly this store.
    TValueMap check;
    if (ParseIni(bytes, check, d->fileName) != QSettings::NoError || !SameStore(d->values, check))
        throw failedToSet(QStringLiteral("the new file could not be written whole (is the disk full?)"));

    // The new store, written and flushed to the disk, then renamed over the old one.
    QTemporaryFile made(newTemplate);
    made.setAutoRemove(false);
    if (!made.open())
        throw ERegistryError(
            QStringLiteral("Failed to create key %1: %2").arg(d->fileName, made.errorString()));
    struct Remover {
        QString name;
        ~Remover()
        {
            if (!name.isEmpty())
                QFile::remove(name);
        }
    } remover { made.fileName() };
    if (made.write(bytes) != bytes.size() || !made.flush())
        throw failedToSet(QStringLiteral("%1: %2").arg(made.fileName(), made.errorString()));
#ifdef Q_OS_UNIX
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
            if (candidate.size() != d->bytes.size())
                continue;
            QFile file(candidate.absoluteFilePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll() == d->bytes)
                return d->keptAside = candidate.absoluteFilePath();
        }
    }

    const QString stem = d->fileName + AsideMarker
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + u'-' + QString::number(n);

    if (d->bytesRead) {
        QSaveFile copy(name);
        if (copy.open(QIODevice::WriteOnly) && copy.write(d->bytes) == d->bytes.size() && copy.commit())
            return d->keptAside = name;
        return {};
    }
    // A file that cannot be read cannot be copied either: move it aside and start afresh.
    std::error_code error;
    std::filesystem::rename(ToPath(d->fileName), ToPath(name), error);
    if (error)
        return {};
    QFile fresh(d->fileName);
    if (fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fresh.close();
    return d->keptAside = name;
}

bool ReadStoredInteger(const QString &text, int &value)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X'))
        return ReadHex(QStringView(text).mid(2), false, value);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return ReadSignedNumber(QStringView(text).mid(i), value);
}

bool StrToIntStrict(const QString &text, int &value)
{
    return ReadSignedNumber(text, value);
}
