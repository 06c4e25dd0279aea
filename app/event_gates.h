// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The two event filters of the main window: which keys reach the text box, and which controls
// may show their tooltips.
#pragma once

#include <QObject>

class QKeyEvent;
class QMenuBar;
class TfmMain;

// While the text box has the focus, the keys of the menu's shortcuts go to the menu, not to the
// box (a line edit claims Ctrl+C, Ctrl+X, Ctrl+A and others for itself). Keys that no menu item
// claims reach the box as usual. Installed on the box.
class TShortcutGate : public QObject {
public:
    TShortcutGate(QMenuBar *menu, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool ClaimedByMenu(const QKeyEvent &key) const;

    QMenuBar *FMenu;
};

// Tooltips of the main window's controls, floating toolbars included, show only while the
// form's ShowHint is on. Watches the whole application from its making to its end; owned by
// the form.
class TTooltipGate : public QObject {
public:
    explicit TTooltipGate(TfmMain *form);
    ~TTooltipGate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfmMain *FForm;
};
