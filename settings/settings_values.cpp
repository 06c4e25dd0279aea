#include "settings/settings_values.h"
// Placeholder: being written.
TSettingsValues ReadSettingsSection(const TRegIniFile &, const TSettingsValues &current, QStringList &)
{
    return current;
}
void WriteSettingsSection(TRegIniFile &, const TSettingsValues &) { }
