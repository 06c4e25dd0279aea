// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the shell's widget tests share: the program's forms built once under the program's own
// application object, and a way to answer the modal dialogs that handlers open.
#pragma once

#include "app/application.h"
#include "app/main_form.h"
#include "app/widgets.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace shell {

// Answers the next modal dialog that opens: once it is up, answer runs with it. Holds what it
// saw, for the test to check after the handler has returned.
class TModalAnswer {
public:
    explicit TModalAnswer(std::function<void(QWidget *)> answer)
        : FAnswer(std::move(answer))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }
    ~TModalAnswer() { FTimer.stop(); }
    TModalAnswer(const TModalAnswer &) = delete;
    TModalAnswer &operator=(const TModalAnswer &) = delete;

    bool Answered() const { return FAnswered; }
    QString ClassName() const { return FClassName; }
    QString ObjectName() const { return FObjectName; }

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        FTimer.stop();
        FAnswered = true;
        FClassName = QString::fromLatin1(modal->metaObject()->className());
        FObjectName = modal->objectName();
        FAnswer(modal);
    }

    std::function<void(QWidget *)> FAnswer;
    QTimer FTimer;
    bool FAnswered = false;
    QString FClassName;
    QString FObjectName;
};

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int Count() const { return FCount; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++FCount;
        return false;
    }

private:
    int FCount = 0;
};

// Brings the main window back on screen, active and not closing, after a test that closed or
// hid it; returns false when the window does not come.
inline bool MainWindowReady()
{
    if (!fmMain->isVisible()) {
        fmMain->show();
        if (!QTest::qWaitForWindowExposed(fmMain))
            return false;
    }
    fmMain->FClosing = false;
    fmMain->activateWindow();
    return QTest::qWaitForWindowActive(fmMain);
}

// Lays the main window out now and serves the posted events: the toolbars' queued checks of
// their place that the layout's moves asked for, then what those checks posted in turn (a round
// of posted events serves only those posted before it began), the repaints among them. What a
// check reads afterwards is what those events made of the window, with no sleep that a busy
// machine could outlast.
inline void ServePostedEvents()
{
    if (QLayout *layout = fmMain->layout())
        layout->activate();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Puts both toolbars back at their design places (Settings in the first top row, Color in the
// second) and takes those as the places that dock changes are measured against.
inline void ReturnToDesign()
{
    fmMain->addToolBar(Qt::TopToolBarArea, fmMain->Toolbar971);
    fmMain->addToolBarBreak(Qt::TopToolBarArea);
    fmMain->addToolBar(Qt::TopToolBarArea, fmMain->Toolbar972);
    ServePostedEvents();
    fmMain->Toolbar971->RecordPlace();
    fmMain->Toolbar972->RecordPlace();
}

// Runs a Qt Test object under the program's application object with its forms created and the
// main window shown, as the program's entry does.
template<typename Test> int RunWithForms(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    CreateForms();
    fmMain->show();
    if (!QTest::qWaitForWindowExposed(fmMain))
        return 1;
    int result = 0;
    {
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    DestroyForms();
    return result;
}

} // namespace shell
