// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_config_load.h"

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
