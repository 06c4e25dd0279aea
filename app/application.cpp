#include "app/application.h"

#include "app/about.h"
#include "app/dialog.h"
#include "app/glyphs.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/probe.h"

#include <QPointer>
#include <QTimer>
#include <exception>

namespace {
QString MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &known) {
        const QString text = QString::fromUtf8(known.what());
        return text.isEmpty() ? QStringLiteral("Unknown error") : text;
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Lumiweft"));
    // No display name: Qt would append it to every window's title ("About - Lumiweft").
    setOrganizationName(QStringLiteral("Quillmere"));
    setApplicationVersion(QStringLiteral("2.21"));
    setDesktopFileName(QStringLiteral("org.quillmere.Lumiweft"));
    setWindowIcon(ApplicationIcon());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    Probe::KeyArrived(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // An exception that no handler guard caught: the event ends here, the program goes on.
        const bool painting = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
        ShowHandlerException(painting);
    }
    return false;
}

void ShowHandlerException(bool deferred)
{
    const QString message = MessageOf(std::current_exception());
    if (!deferred || !QCoreApplication::instance()) {
        ShowErrorBox(message);
        return;
    }
    // One box per message while it waits, so that a paint failing again and again cannot queue
    // an endless row of boxes.
    static QStringList waiting;
    if (waiting.contains(message))
        return;
    waiting.append(message);
    QTimer::singleShot(0, QCoreApplication::instance(), [message] {
        waiting.removeOne(message);
        ShowErrorBox(message);
    });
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
