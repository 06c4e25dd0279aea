#include "settings/regini.h"
// Placeholder: being written.
ERegistryError::ERegistryError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }
struct TRegIniFile::Data { };
TRegIniFile::TRegIniFile() { }
TRegIniFile::TRegIniFile(const QString &) { }
QString TRegIniFile::FileName() const
{
    return {};
}
QString TRegIniFile::ReadString(const QString &, const QString &, const QString &v) const
{
    return v;
}
int TRegIniFile::ReadInteger(const QString &, const QString &, int v) const
{
    return v;
}
bool TRegIniFile::ReadBool(const QString &, const QString &, bool v) const
{
    return v;
}
void TRegIniFile::WriteString(const QString &, const QString &, const QString &) { }
void TRegIniFile::WriteInteger(const QString &, const QString &, int) { }
void TRegIniFile::WriteBool(const QString &, const QString &, bool) { }
void TRegIniFile::EraseSection(const QString &) { }
void TRegIniFile::Commit() { }
QStringList TRegIniFile::OpenProblems() const
{
    return {};
}
QString TRegIniFile::KeptAsideFileName() const
{
    return {};
}
bool ReadStoredInteger(const QString &, int &)
{
    return false;
}
bool StrToIntStrict(const QString &, int &)
{
    return false;
}
