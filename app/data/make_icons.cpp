// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the application icon as PNG files for the desktop's icon theme:
//   lumiweft-make-icons <folder>  ->  <folder>/hicolor/<n>x<n>/apps/lumiweft.png
#include "app/glyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiweft-make-icons <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int side : { 16, 32, 48, 64, 128, 256 }) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(side);
        const QString file = folder + QStringLiteral("/lumiweft.png");
        if (!QDir().mkpath(folder) || !ApplicationIconImage(side).save(file, "PNG")) {
            std::fprintf(stderr, "lumiweft-make-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
