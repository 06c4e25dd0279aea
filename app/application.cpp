// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"

#include "app/about.h"
#include "app/dialog.h"
#include "app/glyphs.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/probe.h"
#include "errors/error.h"

#include <QDialog>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleOption>
#include <QTimer>
#include <QTranslator>
#include <cerrno>
#include <csignal>
#include <exception>
#include <optional>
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

// An icon of the style's, asked of it only when it is first drawn, measured or listed.
class TDeferredStyleIconEngine : public QIconEngine {
public:
    TDeferredStyleIconEngine(
        const QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option, const QWidget *widget)
        : FStyle(style)
        , FWhich(which)
        , FWidget(widget)
    {
        if (option) {
            FOption = *option;
            FStyleObject = option->styleObject;
        }
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is already fitted to actualSize(), so centring it again leaves it as it is.
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Real().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return Real().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        Real().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Real().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Real().availableSizes(mode, state);
    }
    QString iconName() override { return Real().name(); }
    bool isNull() override { return Real().isNull(); }
    QIconEngine *clone() const override
    {
        auto *copy = new TDeferredStyleIconEngine(FStyle, FWhich, nullptr, FWidget);
        copy->FOption = FOption;
        copy->FStyleObject = FStyleObject;
        copy->FReal = FReal;
        return copy;
    }

private:
    QIcon &Real()
    {
        if (!FReal) {
            if (FOption)
                FOption->styleObject = FStyleObject.data();
            FReal = FStyle ? FStyle->standardIcon(FWhich, FOption ? &*FOption : nullptr, FWidget) : QIcon();
        }
        return *FReal;
    }

    QPointer<const QStyle> FStyle;
    QStyle::StandardPixmap FWhich;
    QPointer<const QWidget> FWidget;
    std::optional<QStyleOption> FOption; // a plain option, as the toolbars pass it
    QPointer<QObject> FStyleObject;
    std::optional<QIcon> FReal;
};

// The platform's style, except that the picture of the extension button, which every toolbar
// and the menu bar make at once although it shows only when they run out of room, is read from
// its image files (loading the image plugins) only when the button first shows it.
class TDeferredIconStyle : public QProxyStyle {
public:
    explicit TDeferredIconStyle(QStyle *base)
        : QProxyStyle(base)
    { }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if ((which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            && (!option || option->type == QStyleOption::SO_Default))
            return QIcon(new TDeferredStyleIconEngine(baseStyle(), which, option, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};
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
