// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/glyph_icons.h"

#include "app/picture_tables.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <utility>

namespace {
// A disabled picture: grey, lighter and half transparent.
QImage Greyed(QImage image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(qUnpremultiply(line[x]));
            const int grey = 128 + qGray(pixel.rgb()) / 2;
            line[x] = qPremultiply(qRgba(grey, grey, grey, pixel.alpha() / 2));
        }
    }
    return image;
}

// Answers from the pixel tables for the sizes they hold and draws every other size; painting
// straight onto a painter always draws, in whatever transformation the painter has.
class TPictureIconEngine : public QIconEngine {
public:
    TPictureIconEngine(int picture, QList<QSize> sizes)
        : FPicture(picture)
        , FSizes(std::move(sizes))
    { }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        if (mode == QIcon::Disabled) {
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const int side = qRound(qMin(rect.width(), rect.height()) * ratio);
            painter->drawImage(QRectF(rect.topLeft(), QSizeF(rect.size())), Greyed(Image(side, ratio)));
            return;
        }
        if (FPicture == ApplicationIconPicture)
            PaintApplicationIcon(*painter, QRectF(rect));
        else
            PaintGlyph(*painter, TGlyph(FPicture), QRectF(rect));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt's way in for a screen with a pixel ratio above 1: size is in device pixels.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QImage image = Image(qMin(size.width(), size.height()), scale);
        if (mode == QIcon::Disabled)
            image = Greyed(std::move(image));
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    // The sizes offered to whoever asks (a window manager takes the icon in each of them);
    // any other size is drawn as well when asked for.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return FSizes; }

    QIconEngine *clone() const override { return new TPictureIconEngine(FPicture, FSizes); }

private:
    // The picture at side x side device pixels: over its table's pixels where the build made one
    // (they are read-only; whoever paints on the picture paints on a copy), drawn otherwise.
    QImage Image(int side, qreal ratio) const
    {
        for (const TPictureTable &table : PictureTables())
            if (table.Picture == FPicture && table.Side == side) {
                QImage image(reinterpret_cast<const uchar *>(table.Pixels), side, side,
                    qsizetype(side) * sizeof(QRgb), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                return image;
            }
        if (FPicture == ApplicationIconPicture)
            return ApplicationIconImage(side, ratio);
        return GlyphImage(TGlyph(FPicture), side, ratio);
    }

    int FPicture;
    QList<QSize> FSizes;
};
} // namespace

QIcon GlyphIcon(TGlyph glyph)
{
    return QIcon(new TPictureIconEngine(int(glyph), { QSize(GlyphDesignSize, GlyphDesignSize) }));
}

QIcon ApplicationIcon()
{
    return QIcon(new TPictureIconEngine(ApplicationIconPicture, { QSize(16, 16), QSize(32, 32) }));
}
