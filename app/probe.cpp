// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/probe.h"

#include "app/main_form.h"
#include "app/text_box.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

bool ExitAfterFirstFrame()
{
    static const bool on = qEnvironmentVariableIsSet("LUMIWEFT_EXIT_AFTER_FIRST_FRAME");
    return on;
}

QByteArray LatencyLogName()
{
    static const QByteArray name = qgetenv("LUMIWEFT_LATENCY_LOG");
    return name;
}

// The resident set of this process, as /proc reports it; -1 when it cannot be read.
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

std::optional<Clock::time_point> PendingKey;
bool PendingFramePainted = false; // the key's frame is on the window; its text box paint follows
bool FirstFrameReported = false;

void AppendLatency(long long microseconds)
{
    static std::FILE *log = std::fopen(LatencyLogName().constData(), "a");
    if (!log)
        return;
    std::fprintf(log, "%lld\n", microseconds);
    std::fflush(log);
}
} // namespace

namespace Probe::Detail {
const bool Active = ExitAfterFirstFrame() || !LatencyLogName().isEmpty();

void KeyArrived(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || LatencyLogName().isEmpty() || !fmMain || !fmMain->edMain
        || receiver != fmMain->edMain)
        return;
    // A key that drew no frame (a modifier, an arrow at the end of the text) leaves no line.
    PendingKey = Clock::now();
    PendingFramePainted = false;
}

void FramePainted()
{
    if (PendingKey)
        PendingFramePainted = true;
    if (ExitAfterFirstFrame() && !FirstFrameReported) {
        FirstFrameReported = true;
        QTimer::singleShot(0, [] {
            std::fprintf(stderr, "first-frame rss_kib=%ld\n", ResidentKiB());
            QApplication::quit();
        });
    }
}
void TextBoxPainted(const QObject *box)
{
    // The text box paints after the frame that its change composed: the key is shown whole.
    if (!PendingKey || !PendingFramePainted || !fmMain || box != fmMain->edMain)
        return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *PendingKey);
    PendingKey.reset();
    PendingFramePainted = false;
    AppendLatency(static_cast<long long>(elapsed.count()));
}
} // namespace Probe::Detail
