#include "settings/schemes.h"
// Placeholder: being written.
EConvertError::EConvertError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }
int TSchemeTable::Count() const
{
    return 0;
}
int TSchemeTable::Add(const QString &, TColor, TColor, TColor, TColor, TBlendType)
{
    return -1;
}
void TSchemeTable::Remove(int) { }
QString FormatSchemeValue(const TSchemeTable &, int)
{
    return {};
}
void ParseSchemeValue(const QString &, TSchemeTable &, int) { }
void LoadSchemes(const TRegIniFile &, TSchemeTable &, QStringList &) { }
void WriteSchemes(TRegIniFile &, const TSchemeTable &) { }
