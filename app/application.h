// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The application object: the title, the icon, and the one place where an exception that
// escapes an event handler is caught and shown in the error box while the program goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <utility>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the exception being handled (call it from a catch block) in the error box: a critical
// message box whose caption is the application's title. With deferred, the box is shown once
// the present event has been handled (for handlers that run while a window paints).
void ShowHandlerException(bool deferred = false);

// Runs a handler so that an exception it throws ends it there and is shown in the error box.
// Qt's own libraries are built without exception support, so handlers bound to Qt signals are
// run through this rather than letting an exception unwind through Qt's frames.
template<typename Handler> void RunHandler(Handler &&handler, bool deferred = false)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ShowHandlerException(deferred);
    }
}

// Makes SIGTERM, SIGINT and SIGHUP end the program as closing the main window does (the save on
// exit when that option is on; a failed save keeps the window open). Boxes and dialogs that are
// open give way first. A signal that was ignored when the program started (nohup) stays ignored.
// The handler only writes the signal into a socket that the event loop watches.
void CloseOnTerminationSignals();

// Installs the program's translation for the user's language (QLocale::system(): LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) and Qt's own for its dialogs, when there is one; English needs
// none. Looked for beside the program (the build tree), in ../share/lumiweft/translations from
// it (a moved installation) and in the installed data folder. Call it before CreateForms.
void InstallTranslations();

// Runs the start-up sequence: the title, fmMain (whose FormCreate runs before the other forms
// exist), fmAbout, fmDialog. The caller then shows fmMain and runs the event loop.
void CreateForms();
void DestroyForms();
