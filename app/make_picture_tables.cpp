// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Writes the pixel tables of app/picture_tables.h as a C++ source, drawn with the program's own
// drawing code (a build tool, not installed):
//   lumiweft-make-picture-tables <file.cpp>
#include "app/glyphs.h"
#include "app/picture_tables.h"

#include <QSaveFile>
#include <cstdio>
#include <vector>

namespace {
struct TEntry {
    int Picture;
    int Side;
    QImage Image;
};

QByteArray NameOf(const TEntry &entry)
{
    const QByteArray picture
        = entry.Picture == ApplicationIconPicture ? "Icon" : "Glyph" + QByteArray::number(entry.Picture);
    return picture + "_" + QByteArray::number(entry.Side);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiweft-make-picture-tables <file.cpp>\n");
        return 2;
    }
    // What the first frame asks for: the toolbar's glyphs at 20 x 20 at pixel ratio 1 (20 device
    // pixels) and 2 (40), the window icon's 16 x 16 and 32 x 32 at ratio 1 (16 and 32) and 2 (32
    // and 64). Ratio 1 first, so that a start at ratio 1 reads few pages of the tables.
    std::vector<TEntry> entries;
    for (int glyph = 0; glyph < GlyphCount; ++glyph)
        entries.push_back({ glyph, GlyphDesignSize, GlyphImage(TGlyph(glyph), GlyphDesignSize) });
    for (const int side : { 16, 32 })
        entries.push_back({ ApplicationIconPicture, side, ApplicationIconImage(side) });
    for (int glyph = 0; glyph < GlyphCount; ++glyph)
        entries.push_back({ glyph, 2 * GlyphDesignSize, GlyphImage(TGlyph(glyph), 2 * GlyphDesignSize) });
    entries.push_back({ ApplicationIconPicture, 64, ApplicationIconImage(64) });

    // REUSE-IgnoreStart (the written file's own header, not this file's)
    QByteArray source = "// SPDX-FileCopyrightText: 2026 Quillmere\n"
                        "// SPDX-License-Identifier: GPL-3.0-or-later\n"
                        "//\n"
                        "// Written by lumiweft-make-picture-tables from app/glyphs.cpp; do not edit.\n"
                        "#include \"app/picture_tables.h\"\n\n"
                        "namespace {\n";
    // REUSE-IgnoreEnd
    for (const TEntry &entry : entries) {
        const QImage image = entry.Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        source += "const QRgb " + NameOf(entry) + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                source += ((x % 8) ? " 0x" : "\n    0x")
                    + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
        }
        source += "\n};\n";
    }
    source += "\nconst TPictureTable Tables[] = {\n";
    for (const TEntry &entry : entries)
        source += "    { " + QByteArray::number(entry.Picture) + ", " + QByteArray::number(entry.Side) + ", "
            + NameOf(entry) + " },\n";
    source += "};\n"
              "} // namespace\n\n"
              "std::span<const TPictureTable> PictureTables()\n"
              "{\n"
              "    return Tables;\n"
              "}\n";

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.commit()) {
        std::fprintf(stderr, "lumiweft-make-picture-tables: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
