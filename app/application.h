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

// Runs the start-up sequence: the title, fmMain (whose FormCreate runs before the other forms
// exist), fmAbout, fmDialog. The caller then shows fmMain and runs the event loop.
void CreateForms();
void DestroyForms();
