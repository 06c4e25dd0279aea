// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <optional>

namespace {
// An icon of the style's, asked of it only when it is first drawn, measured or listed.
class TDeferredStyleIconEngine : public QIconEngine {
public:
    TDeferredStyleIconEngine(
        const QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option, const QWidget *widget)
        : FStyle(style)
        , FWhich(which)
        , FWidget(widget)
    {
        if (option) {
            // A copy, because the caller's option need not outlive the call. It keeps just the
            // QStyleOption part, which is enough since standardIcon hands over no option of a
            // derived type.
            FOption = *option;
            FStyleObject = option->styleObject;
        }
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is already fitted to actualSize(), so centring it again leaves it as it is.
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio is given as 1.0 because the overload without one would apply the application's
        // own device pixel ratio.
        return Real().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        // The size comes in device pixels, while QIcon::pixmap multiplies its size by the ratio:
        // 32 x 32 at scale 2 is asked for as 16 x 16 at 2, which again gives up to 32 pixels.
        return Real().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        Real().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Real().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Real().availableSizes(mode, state);
    }
    QString iconName() override { return Real().name(); }
    bool isNull() override { return Real().isNull(); }
    QIconEngine *clone() const override
    {
        // FReal goes along too: the copy of an icon already fetched does not ask the style again,
        // and the copy of an unfetched one stays deferred.
        auto *copy = new TDeferredStyleIconEngine(FStyle, FWhich, nullptr, FWidget);
        copy->FOption = FOption;
        copy->FStyleObject = FStyleObject;
        copy->FReal = FReal;
        return copy;
    }

private:
    QIcon &Real()
    {
        if (!FReal) {
            // The stored option holds a raw pointer; it is refreshed from the QPointer, so it is
            // null if that object has been destroyed since.
            if (FOption)
                FOption->styleObject = FStyleObject.data();
            // With the style gone the icon is empty, and that result is kept as well.
            FReal = FStyle ? FStyle->standardIcon(FWhich, FOption ? &*FOption : nullptr, FWidget) : QIcon();
        }
        return *FReal;
    }

    QPointer<const QStyle> FStyle;
    QStyle::StandardPixmap FWhich;
    QPointer<const QWidget> FWidget;
    std::optional<QStyleOption> FOption; // a plain option, as the toolbars pass it
    QPointer<QObject> FStyleObject;
    std::optional<QIcon> FReal;
};
} // namespace

TDeferredIconStyle::TDeferredIconStyle(QStyle *base)
    : QProxyStyle(base)
{ }

QIcon TDeferredIconStyle::standardIcon(
    StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // The engine gets baseStyle(), not this style: this one would answer with another deferred
    // engine, and Real() would recurse without end.
    if ((which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        && (!option || option->type == QStyleOption::SO_Default))
        return QIcon(new TDeferredStyleIconEngine(baseStyle(), which, option, widget));
    return QProxyStyle::standardIcon(which, option, widget);
}
