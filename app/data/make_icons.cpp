// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the application icon as PNG files for the desktop's icon theme, one for each size given
// (the build passes the sizes it installs):
//   lumiweft-make-icons <folder> <n>...  ->  <folder>/hicolor/<n>x<n>/apps/lumiweft.png
#include "app/glyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    std::vector<int> sides;
    for (int k = 2; k < argc; ++k) {
        bool ok = false;
        const int side = QString::fromLocal8Bit(argv[k]).toInt(&ok);
        if (!ok || side < 1 || side > 1024) {
            std::fprintf(stderr, "lumiweft-make-icons: not an icon size: %s\n", argv[k]);
            return 2;
        }
        sides.push_back(side);
    }
    if (sides.empty()) {
        std::fprintf(stderr, "usage: lumiweft-make-icons <folder> <size>...\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int side : sides) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(side);
        const QString file = folder + QStringLiteral("/lumiweft.png");
        if (!QDir().mkpath(folder) || !ApplicationIconImage(side).save(file, "PNG")) {
            std::fprintf(stderr, "lumiweft-make-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
