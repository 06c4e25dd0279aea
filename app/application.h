// The application object: the title, and the one place where an exception that escapes an event
// handler is caught and shown in the error box while the program goes on.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Runs the start-up sequence: the title, fmMain (whose FormCreate runs before the other forms
// exist), fmAbout, fmDialog. The caller then shows fmMain and runs the event loop.
void CreateForms();
void DestroyForms();
