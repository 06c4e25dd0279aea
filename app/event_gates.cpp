// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/event_gates.h"

#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
// Counts the object itself, then goes up the parents, so a floating toolbar, a window of its own
// but still a child of the form, belongs too.
bool BelongsTo(const QObject *object, const QWidget *window)
{
    for (; object; object = object->parent())
        if (object == window)
            return true;
    return false;
}
} // namespace

TShortcutGate::TShortcutGate(QMenuBar *menu, QObject *parent)
    : QObject(parent)
    , FMenu(menu)
{ }

bool TShortcutGate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && ClaimedByMenu(*static_cast<QKeyEvent *>(event))) {
        // Qt sends ShortcutOverride before the key press, and a widget that accepts it keeps the
        // key. Ignored and hidden from the box, it leaves the key to the menu's shortcut.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Looks at the items directly in each top menu, not in submenus, as they are at this key press: a
// disabled item leaves its key to the box.
bool TShortcutGate::ClaimedByMenu(const QKeyEvent &key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (const QAction *top : FMenu->actions())
        if (const QMenu *menu = top->menu())
            for (const QAction *item : menu->actions())
                if (item->isEnabled() && !item->shortcut().isEmpty()
                    && item->shortcut().matches(pressed) == QKeySequence::ExactMatch)
                    return true;
    return false;
}

TTooltipGate::TTooltipGate(TfmMain *form)
    : QObject(form)
    , FForm(form)
{
    qApp->installEventFilter(this);
}

TTooltipGate::~TTooltipGate()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TTooltipGate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !FForm->ShowHint() && BelongsTo(watched, FForm))
        return true;
    return QObject::eventFilter(watched, event);
}
