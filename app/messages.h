// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program's message boxes. A test may take them over (SetMessageBoxHook) and read what a
// person would have seen instead of a modal box waiting for a click.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// The error box: critical icon, the application's title as caption, one OK button.
void ShowErrorBox(const QString &message);
// The warning box of user errors: caption "Warning", one OK button.
void ShowWarningBox(const QString &message);

using TMessageBoxHook
    = std::function<void(QMessageBox::Icon icon, const QString &caption, const QString &text)>;
void SetMessageBoxHook(TMessageBoxHook hook);
