// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/messages.h"

#include <QApplication>

namespace {
TMessageBoxHook &Hook()
{
    // A function-local static is built on the first call, so the hook can be set or asked for
    // during another file's static initialisation as well.
    static TMessageBoxHook hook;
    return hook;
}

void Show(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    // An empty std::function tests false. A hook that is set takes the place of the modal box and
    // the call returns without a click; setting an empty hook brings the box back.
    if (Hook()) {
        Hook()(icon, caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
} // namespace

void ShowErrorBox(const QString &message)
{
    Show(QMessageBox::Critical, QApplication::applicationDisplayName(), message);
}

void ShowWarningBox(const QString &message)
{
    Show(QMessageBox::Warning, QCoreApplication::translate("TfmMain", "Warning"), message);
}

void SetMessageBoxHook(TMessageBoxHook hook)
{
    Hook() = std::move(hook);
}
