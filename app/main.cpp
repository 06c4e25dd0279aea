// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/font_config_load.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "preview/renderer.h"

#include <QByteArray>
#include <QComboBox>
#include <QFontMetrics>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {
// While the application object starts, the platform plugin's messages are held back. When the
// start fails (Qt would abort with a hint to reinstall the program), one line says why and the
// program ends with status 1; when it succeeds, what was held is written as usual.
QStringList HeldMessages;

void StartMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (context.category && qstrncmp(context.category, "qt.qpa", 6) == 0)
            HeldMessages.append(message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    bool noDisplay = false;
    for (const QString &held : std::as_const(HeldMessages))
        noDisplay = noDisplay || held.contains(QLatin1String("could not connect to display"))
            || held.contains(QLatin1String("wl_display"));
    if (noDisplay) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "lumiweft: no display could be opened (DISPLAY is %s)\n",
            display.isEmpty() ? "not set" : ("\"" + display + "\"").constData());
    } else {
        std::fprintf(stderr, "lumiweft: the window system could not be started: %s\n",
            qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    }
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace

int main(int argc, char **argv)
{
    // Past a file-size limit a write fails and says so, rather than killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // One heap for every thread: Qt's threads (the X event reader, the D-Bus connection, the
    // painting pool) allocate little, and what the reader below allocates is kept for the whole
    // run; a heap of its own for each would keep pages resident beside the main one.
    mallopt(M_ARENA_MAX, 1);
    TFontConfigLoad fontConfig; // read while the application object connects to the display
    const QtMessageHandler usual = qInstallMessageHandler(StartMessage);
    TApplication application(argc, argv);
    qInstallMessageHandler(usual);
    for (const QString &held : std::as_const(HeldMessages))
        qWarning("%s", qPrintable(held));
    HeldMessages.clear();
    CloseOnTerminationSignals();
    InstallTranslations();

    fontConfig.Wait();
    NameDefaultFontsFace();
    CreateForms();
    fmMain->show();
    // While the window manager frames and maps the window, the preview's font and the scheme
    // box's are resolved and the text box measures its line and lays out what shows of it, so
    // that the first frame finds them ready rather than waiting for them (about 5 ms sooner with
    // openbox, where the preview's Arial and the boxes' MS Sans Serif fall back among 411 Noto
    // faces; the box's measure grows with the saved text). The two boxes are of a fixed size,
    // so the window's layout before show() did not need their fonts.
    QMetaObject::invokeMethod(
        fmMain,
        [] {
            RunHandler([] {
                PrepareFrameFont(fmMain->Font());
                static_cast<void>(fmMain->ComboBox1->fontMetrics().height());
                fmMain->edMain->prepareLayout();
            });
        },
        Qt::QueuedConnection);
    const int result = application.exec();
    DestroyForms();
    return result;
}
