// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/widgets.h"

#include "app/glyphs.h"
#include "preview/qt_color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// The toolbar glyphs are shown at the size they are designed for.
constexpr QSize GlyphSize(GlyphDesignSize, GlyphDesignSize);

// A dotted ring one pixel inside the widget's edge, in black or white, whichever stands out more
// from the colour beneath.
void PaintFocusRing(QWidget *widget, QPainter &painter, TColor beneath, int inset)
{
    const int luminance = 299 * RedOf(beneath) + 587 * GreenOf(beneath) + 114 * BlueOf(beneath);
    QPen pen(luminance > 128'000 ? Qt::black : Qt::white, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget->rect().adjusted(inset, inset, -1 - inset, -1 - inset));
}

// The swatches and the blend-type picture as assistive technology sees them: buttons that can be
// pressed. The press is queued, so that a screen reader's request returns before the colour
// dialog opens.
class TPressableAccessible : public QAccessibleWidget {
public:
    explicit TPressableAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    { }
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QWidget *target = widget();
        QMetaObject::invokeMethod(
            target,
            [target] {
                if (auto *shape = qobject_cast<TShape *>(target))
                    emit shape->MouseDown(Qt::LeftButton);
                else if (auto *box = qobject_cast<TPaintBox *>(target))
                    emit box->MouseDown(Qt::LeftButton);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction())
            return { QStringLiteral("Space"), QStringLiteral("Return") };
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface *PressableFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("TToolbarSep97"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("TShape")
        || (className == QLatin1String("TPaintBox") && widget->focusPolicy() != Qt::NoFocus))
        return new TPressableAccessible(widget);
    return nullptr;
}

// The bottom edge of the menu bar in the window, 0 without one.
int MenuBottom(const QMainWindow *window)
{
    const QWidget *menu = window->menuWidget();
    return menu && menu->isVisible() ? menu->geometry().bottom() + 1 : 0;
}

using TRows = QList<QList<QToolBar *>>;

// The rows of docked toolbars in an area, in the order the window's layout keeps them (from the
// window's edge inwards: the bottom area's first row is the lowest), each from its start to its
// end, leaving out one toolbar.
TRows RowsOf(QMainWindow *window, Qt::ToolBarArea area, const QToolBar *leftOut)
{
    if (QLayout *windowLayout = window->layout())
        windowLayout->activate();
    QList<QToolBar *> bars;
    for (QToolBar *bar : window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        if (bar != leftOut && !bar->isFloating() && !bar->isHidden() && window->toolBarArea(bar) == area)
            bars.append(bar);
    const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    auto across = [horizontal](const QToolBar *bar) { return horizontal ? bar->y() : bar->x(); };
    auto along = [horizontal](const QToolBar *bar) { return horizontal ? bar->x() : bar->y(); };
    std::sort(bars.begin(), bars.end(), [&](const QToolBar *a, const QToolBar *b) {
        return across(a) != across(b) ? across(a) < across(b) : along(a) < along(b);
    });
    TRows rows;
    for (QToolBar *bar : bars) {
        if (rows.isEmpty() || across(rows.last().first()) != across(bar))
            rows.append(QList<QToolBar *>());
        rows.last().append(bar);
    }
    if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

bool Holds(const QList<QPointer<const QToolBar>> &list, const QToolBar *bar)
{
    return std::any_of(list.cbegin(), list.cend(), [bar](const auto &held) { return held == bar; });
}
} // namespace

int TDock97::Height() const
{
    const QWidget *central = FWindow->centralWidget();
    if (!central)
        return 0;
    if (FArea == Qt::BottomToolBarArea)
        return qMax(0, FWindow->height() - (central->geometry().bottom() + 1));
    return qMax(0, central->y() - MenuBottom(FWindow));
}

TToolbar97::TToolbar97(const QString &caption, QMainWindow *parent)
    : QToolBar(caption, parent)
    , FWindow(parent)
{
    setMovable(true);
    setFloatable(true);
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    setIconSize(GlyphSize);
    Tighten();
    connect(this, &QToolBar::topLevelChanged, this, &TToolbar97::ScheduleCheck);
}

void TToolbar97::RecordPlace()
{
    FPlace = Place();
    FPlaceKnown = true;
    RecordDockedPlace();
}

void TToolbar97::RecordDockedPlace()
{
    if (isFloating() || isHidden())
        return;
    TDockedPlace place;
    place.Area = FWindow->toolBarArea(this);
    bool passed = false;
    for (const QList<QToolBar *> &row : RowsOf(FWindow, place.Area, nullptr)) {
        const qsizetype own = row.indexOf(this);
        if (own < 0) {
            if (!passed)
                for (const QToolBar *bar : row)
                    place.RowsBefore.append(bar);
            continue;
        }
        passed = true;
        for (qsizetype i = 0; i < row.size(); ++i)
            if (i != own)
                (i < own ? place.Before : place.After).append(row[i]);
    }
    FDocked = place;
}

void TToolbar97::closeEvent(QCloseEvent *event)
{
    // Closing would hide the toolbar with nothing to bring it back: it docks instead, once the
    // window manager's request has been answered.
    event->ignore();
    if (isFloating() && !FDockBackPending) {
        FDockBackPending = true;
        QMetaObject::invokeMethod(this, &TToolbar97::DockBack, Qt::QueuedConnection);
    }
}

void TToolbar97::DockBack()
{
    FDockBackPending = false;
    if (!isFloating() || BeingDragged())
        return;
    const Qt::ToolBarArea area = FDocked.Area;
    const TRows rows = RowsOf(FWindow, area, this);
    // Docked first (only adding a toolbar to an area turns its floating window back into a part
    // of the main window), then moved to its place.
    FWindow->addToolBar(area, this);
    // A new row at index at, or the end of the row at index at.
    auto startRow = [&](qsizetype at) {
        if (at < rows.size()) {
            QToolBar *next = rows[at].first();
            FWindow->insertToolBar(next, this);
            FWindow->insertToolBarBreak(next);
            return;
        }
        if (!rows.isEmpty())
            FWindow->addToolBarBreak(area);
        FWindow->addToolBar(area, this);
    };
    auto endOfRow = [&](qsizetype at) {
        if (at + 1 >= rows.size()) {
            FWindow->addToolBar(area, this); // joins the last row
            return;
        }
        QToolBar *next = rows[at + 1].first();
        FWindow->insertToolBar(next, this);
        FWindow->insertToolBarBreak(next);
        FWindow->removeToolBarBreak(this);
    };

    bool placed = false;
    // Back beside a toolbar it shared its row with, when one is still in that area.
    for (qsizetype at = 0; at < rows.size() && !placed; ++at) {
        const QList<QToolBar *> &row = rows[at];
        if (std::none_of(row.cbegin(), row.cend(),
                [&](const QToolBar *bar) { return Holds(FDocked.Before, bar) || Holds(FDocked.After, bar); }))
            continue;
        const auto next = std::find_if(
            row.cbegin(), row.cend(), [&](const QToolBar *bar) { return Holds(FDocked.After, bar); });
        if (next != row.cend())
            FWindow->insertToolBar(*next, this);
        else
            endOfRow(at);
        placed = true;
    }
    // Otherwise in a row of its own, after the rows that came before its own.
    if (!placed) {
        qsizetype at = 0;
        for (qsizetype index = 0; index < rows.size(); ++index)
            if (std::any_of(rows[index].cbegin(), rows[index].cend(),
                    [&](const QToolBar *bar) { return Holds(FDocked.RowsBefore, bar); }))
                at = index + 1;
        startRow(at);
    }
    show();
    ScheduleCheck();
}

Qt::ToolBarArea TToolbar97::Place() const
{
    if (isFloating())
        return Qt::NoToolBarArea;
    return FWindow->toolBarArea(this);
}

bool TToolbar97::BeingDragged() const
{
    // While the user drags it, the toolbar is a window that bypasses the window manager; once
    // dropped it is either back in an area or a floating window of the ordinary kind.
    return isWindow() && windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

bool TToolbar97::event(QEvent *event)
{
    const bool result = QToolBar::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::MouseButtonRelease:
        ScheduleCheck();
        break;
    default:
        break;
    }
    return result;
}

void TToolbar97::changeEvent(QEvent *event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        Tighten();
}

// The controls sit edge to edge, as in the design, so that both rows fit the smallest window.
void TToolbar97::Tighten()
{
    if (QLayout *own = layout()) {
        own->setSpacing(0);
        own->setContentsMargins(1, 1, 1, 1);
    }
}

// Qt's signals fire when a drag starts and for moves within an area; the check waits until the
// events of the move have been handled and compares the place with the recorded one.
//
// The check only reads. Once dropped, the floating window is Qt's: it has just asked the window
// manager to map it, and setting window flags here (which hides the window and shows it again)
// would withdraw it before the window manager has answered; the window manager then takes the
// first request, drops the window at the withdrawal and never maps it again, and the toolbar is
// lost. Qt's own floating window is already frameless and titled with the caption.
void TToolbar97::ScheduleCheck()
{
    if (FCheckPending)
        return;
    FCheckPending = true;
    QMetaObject::invokeMethod(this, &TToolbar97::CheckPlace, Qt::QueuedConnection);
}

void TToolbar97::CheckPlace()
{
    FCheckPending = false;
    if (!FPlaceKnown || BeingDragged())
        return;
    const Qt::ToolBarArea now = Place();
    RecordDockedPlace();
    if (now == FPlace)
        return;
    FPlace = now;
    // Let both areas take their new heights before anyone reads them.
    if (QLayout *windowLayout = FWindow->layout())
        windowLayout->activate();
    emit DockChanged();
}

TToolbarButton97::TToolbarButton97(const QIcon &glyph, int width, int height, QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    // Reached by Tab and pressed by Space; a click leaves the focus in the text box.
    setFocusPolicy(Qt::TabFocus);
    setIcon(glyph);
    setIconSize(GlyphSize);
    setFixedSize(width, height);
}

TToolbarSep97::TToolbarSep97(bool blank, QWidget *parent)
    : QWidget(parent)
    , FBlank(blank)
{
    setFixedSize(6, 22);
}

void TToolbarSep97::paintEvent(QPaintEvent *)
{
    if (FBlank)
        return;
    QPainter painter(this);
    const int x = width() / 2 - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(x, 1, x, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(x + 1, 1, x + 1, height() - 2);
}

Qt::MouseButton ButtonOfKey(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return Qt::NoButton;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool press
        = event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!press)
        return Qt::NoButton;
    if (modifiers == Qt::NoModifier)
        return Qt::LeftButton;
    if (modifiers == Qt::ShiftModifier)
        return Qt::RightButton;
    return Qt::NoButton;
}

void InstallControlAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(PressableFactory);
}

TSchemeBox::TSchemeBox(QWidget *parent)
    : QComboBox(parent)
{ }

void TSchemeBox::changeEvent(QEvent *event)
{
    // The box's own size does not follow its font (the design fixes it), so only the list needs
    // the change, and it can wait for the list.
    if (event->type() == QEvent::FontChange) {
        FFontForList = true;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

QSize TSchemeBox::sizeHint() const
{
    return minimumSize() == maximumSize() ? maximumSize() : QComboBox::sizeHint();
}

QSize TSchemeBox::minimumSizeHint() const
{
    return minimumSize() == maximumSize() ? maximumSize() : QComboBox::minimumSizeHint();
}

void TSchemeBox::showPopup()
{
    if (FFontForList) {
        FFontForList = false;
        QEvent fontChange(QEvent::FontChange);
        QComboBox::changeEvent(&fontChange); // builds the list, in the box's font
    }
    QComboBox::showPopup();
}

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(22, 22);
    setFocusPolicy(Qt::TabFocus);
}

void TShape::SetBrushColor(TColor color)
{
    FBrushColor = color;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ToQColor(FBrushColor));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    if (hasFocus())
        PaintFocusRing(this, painter, FBrushColor, 2);
}

void TShape::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseDown(event->button());
}

void TShape::keyPressEvent(QKeyEvent *event)
{
    const Qt::MouseButton button = ButtonOfKey(*event);
    if (button == Qt::NoButton) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit MouseDown(button);
}

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{ }

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(painter);
    if (hasFocus()) {
        painter.setClipping(false);
        const QColor beneath = palette().window().color();
        PaintFocusRing(this, painter, FromQColor(beneath), 0);
    }
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseDown(event->button());
}

void TPaintBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::MouseButton button = focusPolicy() == Qt::NoFocus ? Qt::NoButton : ButtonOfKey(*event);
    if (button == Qt::NoButton) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    emit MouseDown(button);
}

TPreviewArea::TPreviewArea(QWidget *parent)
    : TPaintBox(parent)
{ }
