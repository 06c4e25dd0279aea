// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A keystroke at the end of a long text, from the key event to the frame, with the main window's
// text box against Qt's line edit in the same run (offscreen platform):
//
//   BM_Key_TextBox/N     a key event (a letter typed, then taken back with BackSpace in the next
//                        iteration) sent to the text box holding N ASCII characters, as the window
//                        handles the change: the characters brought up to date and their colours,
//                        the contrast readout's check, the whole preview frame composed and put on
//                        a window-sized surface in one copy; then the text box painted
//   BM_Key_LineEdit/N    the same with a QLineEdit in place of the text box
//   BM_Key_Window/N      the same key event sent to the text box of the whole main window
//                        (TfmMain): its handler composes the frame and repaints the preview, and
//                        the text box paints
//
// At the end, each text box figure is given as a ratio to the line edit's for the same N.
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "bench/support/bench_support.h"
#include "preview/renderer.h"
#include "text/characters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::AsciiText;

// Until the window is on the (offscreen) screen, a repaint paints nothing.
void ShowAndWait(QWidget *widget)
{
    widget->show();
    QElapsedTimer waited;
    waited.start();
    while (!(widget->windowHandle() && widget->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void SendKey(QWidget *target, bool typed)
{
    const Qt::Key key = typed ? Qt::Key_Backspace : Qt::Key_X;
    const QString text = typed ? u"\b"_s : u"x"_s;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// The box of the design (220 x 21, MS Sans Serif 8 points) holding the text, cursor at the end;
// every change composes the frame as the window does.
template<class Box> void Keystrokes(benchmark::State &state)
{
    Box box;
    QFont font(u"MS Sans Serif"_s);
    font.setPointSize(8);
    box.setFont(font);
    box.setFixedSize(220, 21);
    box.setMaxLength(16 * 1024 * 1024);
    box.setText(AsciiText(state.range(0)));
    ShowAndWait(&box);
    box.setFocus();
    box.end(false);
    box.repaint();

    TPreviewInputs in = bench::DesignInputs(box.text(), 0);
    bench::TKeystrokePath window(in);
    QObject::connect(&box, &Box::textChanged, [&](const QString &text) {
        in.Text = text;
        window.AfterEdit(in);
    });
    bool typed = false;
    for (auto _ : state) {
        SendKey(&box, typed);
        typed = !typed;
        box.repaint();
    }
    if (box.text().size() < state.range(0))
        state.SkipWithError("the text was cut");
}

void BM_Key_TextBox(benchmark::State &state)
{
    Keystrokes<TTextBox>(state);
}
BENCHMARK(BM_Key_TextBox)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Key_LineEdit(benchmark::State &state)
{
    Keystrokes<QLineEdit>(state);
}
BENCHMARK(BM_Key_LineEdit)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Key_Window(benchmark::State &state)
{
    TfmMain *form = fmMain;
    form->edMain->setText(AsciiText(state.range(0)));
    form->edMain->setFocus();
    form->edMain->end(false);
    form->repaint();
    bool typed = false;
    for (auto _ : state) {
        SendKey(form->edMain, typed);
        typed = !typed;
        form->edMain->repaint();
    }
}
BENCHMARK(BM_Key_Window)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The usual console output, then the text box over the line edit for each length: the medians
// when the run has repetitions, otherwise the single runs.
class TRatioReporter : public bench::TRatioReporter {
protected:
    void PrintRatios(const TTimes &times, bool medians) override
    {
        std::printf("\nkey to frame against the line edit in this run%s:\n", medians ? " (medians)" : "");
        for (const char *length : { "1000", "100000", "1000000" }) {
            const double *edit = Find(times, std::string("BM_Key_LineEdit/") + length);
            if (!edit)
                continue;
            for (const char *name : { "BM_Key_TextBox/", "BM_Key_Window/" }) {
                const std::string box = name + std::string(length);
                if (const double *time = Find(times, box))
                    std::printf("  %-22s %9.3f ms  line edit %9.3f ms  ratio %.3f\n", box.c_str(),
                        *time * 1e3, *edit * 1e3, *time / *edit);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // never the user's settings
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto form = std::make_unique<TfmMain>();
    ShowAndWait(form.get());
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
