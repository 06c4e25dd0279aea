// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The pixel tables made at build time hold exactly what the drawing code draws now, for every
// picture and size the first frame asks for, and the icons answer those sizes from them without
// a copy; every other size is drawn, and nothing anyone does with a pixmap writes into a table.
#include "app/glyph_icons.h"
#include "app/picture_tables.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QTest>

namespace {
// Three sources of one picture are held against each other: the drawing code, the stored tables
// and the pixmaps that icons hand out. A picture travels as an int, either a TGlyph value or
// ApplicationIconPicture, and the helpers choose the function to call by it. The first test proves
// the tables equal to the drawing; the second asks an icon for a logical size and ratio, and tells
// by the address of the pixels whether a table answered.
QImage Drawn(int picture, int side, qreal ratio = 1.0)
{
    return picture == ApplicationIconPicture ? ApplicationIconImage(side, ratio)
                                             : GlyphImage(TGlyph(picture), side, ratio);
}

// Wraps the table's pixels without copying them, so the image must not outlive the table. The
// const pointer makes the buffer read-only to QImage, which copies before any write. A row of side
// 20 takes 20 * 4 = 80 bytes.
QImage TableImage(const TPictureTable &table)
{
    return QImage(reinterpret_cast<const uchar *>(table.Pixels), table.Side, table.Side,
        qsizetype(table.Side) * sizeof(QRgb), QImage::Format_ARGB32_Premultiplied);
}

// The side is in device pixels. A null result means that the size has no table and must be drawn.
const TPictureTable *TableOf(int picture, int side)
{
    for (const TPictureTable &table : PictureTables())
        if (table.Picture == picture && table.Side == side)
            return &table;
    return nullptr;
}

QIcon IconOf(int picture)
{
    return picture == ApplicationIconPicture ? ApplicationIcon() : GlyphIcon(TGlyph(picture));
}
} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void tablesAreWhatTheCodeDraws();
    void iconsAnswerFromTheTables_data();
    void iconsAnswerFromTheTables();
};

void TestPictures::tablesAreWhatTheCodeDraws()
{
    QSet<QPair<int, int>> expected;
    for (int glyph = 0; glyph < GlyphCount; ++glyph)
        expected << qMakePair(glyph, 20) << qMakePair(glyph, 40);
    // Logical 16 and 32 at 100 % and 200 % need only three sides, as 16 at 200 % and 32 at 100 %
    // share side 32.
    expected << qMakePair(ApplicationIconPicture, 16) << qMakePair(ApplicationIconPicture, 32)
             << qMakePair(ApplicationIconPicture, 64);
    QSet<QPair<int, int>> present;
    for (const TPictureTable &table : PictureTables()) {
        present << qMakePair(table.Picture, table.Side);
        const QImage drawn = Drawn(table.Picture, table.Side);
        const QImage stored = TableImage(table);
        for (int y = 0; y < table.Side; ++y)
            for (int x = 0; x < table.Side; ++x)
                if (stored.pixel(x, y) != drawn.pixel(x, y)) {
                    const QString where
                        = QStringLiteral("picture %1 at %2 px differs from the drawing at (%3, %4)")
                              .arg(table.Picture)
                              .arg(table.Side)
                              .arg(x)
                              .arg(y);
                    QFAIL(qPrintable(where));
                }
    }
    QCOMPARE(present, expected);
    // The set folds repeated entries into one, so only the count reveals a duplicate.
    QCOMPARE(qsizetype(PictureTables().size()), qsizetype(expected.size())); // no size twice
}

void TestPictures::iconsAnswerFromTheTables_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("fromTable");
    QTest::newRow("Copy to Clipboard at 100 %") << int(TGlyph::CopyToClipboard) << 20 << 1.0 << true;
    QTest::newRow("Save settings at 200 %") << int(TGlyph::SaveSettings) << 20 << 2.0 << true;
    // 20 * 1.5 gives side 30, which lies between the stored 20 and 40.
    QTest::newRow("Exit at 150 %, drawn") << int(TGlyph::Exit) << 20 << 1.5 << false;
    QTest::newRow("Exit at 32 px, drawn") << int(TGlyph::Exit) << 32 << 1.0 << false;
    QTest::newRow("icon 16 at 100 %") << ApplicationIconPicture << 16 << 1.0 << true;
    QTest::newRow("icon 16 at 200 %") << ApplicationIconPicture << 16 << 2.0 << true;
    QTest::newRow("icon 32 at 200 %") << ApplicationIconPicture << 32 << 2.0 << true;
    QTest::newRow("icon 48, drawn") << ApplicationIconPicture << 48 << 1.0 << false;
}

void TestPictures::iconsAnswerFromTheTables()
{
    QFETCH(int, picture);
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    QFETCH(bool, fromTable);
    // Tables are found by device pixels alone: size 32 at ratio 2.0 looks up side 64.
    const int side = qRound(size * ratio);
    const QImage drawn = Drawn(picture, side, ratio);
    const TPictureTable *table = TableOf(picture, side);
    QCOMPARE(table != nullptr, fromTable);

    const QIcon icon = IconOf(picture);
    const QPixmap shown = icon.pixmap(QSize(size, size), ratio);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    const QImage image = shown.toImage();
    QCOMPARE(image, drawn.convertToFormat(image.format()));
    // Shown straight from the table, not from a copy of it.
    const auto *bits = reinterpret_cast<const QRgb *>(image.constBits());
    // Equal pixels could still be a copy, so the addresses are compared. constBits() matters here,
    // since bits() would detach a shared image and return the copy's address. Without a table the
    // left side is false, as the drawn rows expect.
    QCOMPARE(table && bits == table->Pixels, fromTable);

    // The disabled look and a painter on the pixmap work on copies and leave the table alone.
    const QImage disabled = icon.pixmap(QSize(size, size), ratio, QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), drawn.size());
    QVERIFY(disabled != image);
    // Shares its pixels with shown until the painter begins and forces a copy.
    QPixmap painted = shown;
    {
        QPainter painter(&painted);
        painter.fillRect(QRect(0, 0, size, size), Qt::magenta);
    }
    // Shows that the painting took effect; otherwise the table check below would prove nothing.
    QCOMPARE(painted.toImage().pixel(0, 0), QColor(Qt::magenta).rgb());
    if (table)
        QCOMPARE(TableImage(*table), Drawn(picture, side));
    // A new request must still give the first picture, for drawn sizes as well, which the table
    // check skips.
    QCOMPARE(icon.pixmap(QSize(size, size), ratio).toImage(), image);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
