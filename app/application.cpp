#include "app/application.h"

#include "app/about.h"
#include "app/dialog.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/probe.h"

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Lumiweft"));
    setApplicationDisplayName(QStringLiteral("Lumiweft"));
    setOrganizationName(QStringLiteral("Quillmere"));
    setApplicationVersion(QStringLiteral("2.21"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    Probe::KeyArrived(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
    return false;
}

void CreateForms()
{
    new TfmMain; // sets fmMain at the start of its construction
    fmAbout = new TfmAbout;
    fmDialog = new TfmDialog(fmMain);
}

void DestroyForms()
{
    delete fmDialog;
    fmDialog = nullptr;
    delete fmAbout;
    fmAbout = nullptr;
    delete fmMain;
    fmMain = nullptr;
}
