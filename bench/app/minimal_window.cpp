// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An empty QMainWindow, the baseline of the start-up and memory figures. With
// LUMIWEFT_EXIT_AFTER_FIRST_FRAME set it reports like the program does (see app/probe.h) and
// quits once its first frame is painted.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>

namespace {
long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class Central : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (done || !qEnvironmentVariableIsSet("LUMIWEFT_EXIT_AFTER_FIRST_FRAME"))
            return;
        done = true;
        QTimer::singleShot(0, [] {
            std::fprintf(stderr, "first-frame rss_kib=%ld\n", ResidentKiB());
            QApplication::quit();
        });
    }
    bool done = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new Central);
    window.resize(512, 152);
    window.show();
    return application.exec();
}
