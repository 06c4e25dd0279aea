// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"

#include "app/about.h"
#include "app/deferred_icon_style.h"
#include "app/dialog.h"
#include "app/glyph_icons.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/probe.h"
#include "errors/error.h"

#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <csignal>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString MessageOf(std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ELumiweftError &own) {
        text = QString::fromStdString(own.Message()); // whole, where what() would end at a NUL
    } catch (const std::exception &known) {
        text = QString::fromUtf8(known.what());
    } catch (...) { }
    return text.isEmpty() ? QCoreApplication::translate("TApplication", "Unknown error") : text;
}
} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The platform's style (or the one chosen with -style), its extension pictures read late.
    setStyle(new TDeferredIconStyle(style()));
    setApplicationName(QStringLiteral("Lumiweft"));
    // No display name: Qt would append it to every window's title ("About - Lumiweft").
    setOrganizationName(QStringLiteral("Quillmere"));
    setApplicationVersion(QStringLiteral(LUMIWEFT_VERSION));
    setDesktopFileName(QStringLiteral("org.quillmere.Lumiweft"));
    setWindowIcon(ApplicationIcon());
}

void InstallTranslations()
{
    const QLocale locale = QLocale::system();
    const QString beside = QCoreApplication::applicationDirPath();
    for (const QString &folder : { beside + QStringLiteral("/translations"),
             beside + QStringLiteral("/../share/lumiweft/translations"),
             QStringLiteral(LUMIWEFT_TRANSLATIONS_DIR) }) {
        auto *own = new QTranslator(qApp);
        if (own->load(locale, QStringLiteral("lumiweft"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            break;
        }
        delete own;
    }
    auto *qt = new QTranslator(qApp);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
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

namespace {
int SignalSocket[2] = { -1, -1 }; // the handler writes into [0], the event loop reads [1]

extern "C" void OnTerminationSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(SignalSocket[0], &byte, 1);
    errno = saved;
}

void CloseForSignal()
{
    for (int open = 0; open < 16; ++open) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (fmMain && fmMain->close())
        QCoreApplication::quit(); // also when a window that was no box still shows
}
} // namespace

void CloseOnTerminationSignals()
{
    if (SignalSocket[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, SignalSocket) != 0)
        return;
    auto *notifier = new QSocketNotifier(SignalSocket[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (::read(SignalSocket[1], bytes, sizeof bytes) > 0) { }
        RunHandler(CloseForSignal);
    });
    for (const int number : { SIGTERM, SIGINT, SIGHUP }) {
        struct sigaction old { };
        if (::sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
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
