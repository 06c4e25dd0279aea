// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Measurement hooks for the benchmarks in bench/app. They cost one test of a flag when the
// environment asks for nothing:
//   LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1  once the first preview frame has been painted, print
//                                      "first-frame rss_kib=N" on stderr and quit;
//   LUMIWEFT_LATENCY_LOG=<file>        append one line per key press on edMain: the microseconds
//                                      from the key event's arrival in the application to the
//                                      end of the frame copy that follows it and of the text
//                                      box's paint after that, when the window shows both.
#pragma once

class QEvent;
class QObject;

namespace Probe {
namespace Detail {
extern const bool Active;
void KeyArrived(QObject *receiver, QEvent *event);
void FramePainted();
void TextBoxPainted(const QObject *box);
} // namespace Detail

// Every event the application delivers (TApplication::notify) passes here.
inline void KeyArrived(QObject *receiver, QEvent *event)
{
    if (Detail::Active)
        Detail::KeyArrived(receiver, event);
}

// The end of the copy of a composed frame to the window (TfmMain::PaintFrame).
inline void FramePainted()
{
    if (Detail::Active)
        Detail::FramePainted();
}
// The end of a paint of a text box (TTextBox::paintEvent).
inline void TextBoxPainted(const QObject *box)
{
    if (Detail::Active)
        Detail::TextBoxPainted(box);
}
} // namespace Probe
