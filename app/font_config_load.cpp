// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_config_load.h"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <clocale>
#include <fontconfig/fontconfig.h>
#include <system_error>

TFontConfigLoad::TFontConfigLoad()
{
    // The locale that the application object sets (from the same environment), set first: the
    // configuration's numbers are read in the locale of the moment, which must not change
    // under the reader. The application object sets it again to the same.
    std::setlocale(LC_ALL, "");
    try {
        FReader = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread: Qt's font database reads the configuration when it is first needed.
    }
}

TFontConfigLoad::~TFontConfigLoad()
{
    Wait();
}

void TFontConfigLoad::Wait()
{
    if (FReader.joinable())
        FReader.join();
}

namespace {
// The family of the face fontconfig matches to a request for FAMILY alone; empty when there is
// none.
QString MatchedFamily(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    QString matched;
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern *face = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8 *value = nullptr;
            if (FcPatternGetString(face, FC_FAMILY, 0, &value) == FcResultMatch && value)
                matched = QString::fromUtf8(reinterpret_cast<const char *>(value));
            FcPatternDestroy(face);
        }
    }
    FcPatternDestroy(pattern);
    return matched;
}
} // namespace

void NameDefaultFontsFace()
{
    QFont font = QGuiApplication::font();
    const QString family = font.family();
    const bool generic = family.compare(QLatin1String("Sans Serif"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Serif"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("Monospace"), Qt::CaseInsensitive) == 0;
    if (!generic)
        return;
    const QString face = MatchedFamily(family);
    if (face.isEmpty())
        return;
    font.setFamily(face);
    QGuiApplication::setFont(font);
}
