// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preview and the blend-type selector on the main window: every trigger puts the new frame
// on the screen before its handler returns, the frame shows its client area between the docks,
// and the selector steps through the types, shows the current one and clears the scheme choice.
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "preview/renderer.h"
#include "preview/selector.h"
#include "shell_support.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// What the screen shows of the window now, without asking any widget to paint.
QImage OnScreen()
{
    // QImage equality compares the pixel format as well as the pixels, so a grab is brought to one
    // fixed format before a test holds it against another picture.
    return fmMain->screen()->grabWindow(fmMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The client area's frame for the form's present state, as the preview area ought to show it.
QImage ExpectedPreview()
{
    // The inputs are read from the form at the moment of the call, so a test has to call this
    // while the state it checks is still in place. The picture is composed from that state without
    // a grab, and so can disagree with what the screen shows.
    TPreviewInputs in;
    in.Text = fmMain->edMain->text();
    in.Background = fmMain->FBackground;
    in.Color1 = fmMain->FColor1;
    in.Color2 = fmMain->FColor2;
    in.Color3 = fmMain->FColor3;
    in.Color4 = fmMain->FColor4;
    in.BlendType = fmMain->FBlendType;
    in.Space = fmMain->FBlendSpace;
    in.Font = fmMain->Font();
    in.ClientWidth = fmMain->ClientWidth();
    in.ClientHeight = fmMain->ClientHeight();
    in.OuterWidth = fmMain->Width();
    in.OuterHeight = fmMain->Height();
    in.TopDockHeight = fmMain->Dock971->Height();
    in.BottomDockHeight = fmMain->Dock972->Height();
    // This difference is the part of the window widget above the client area. Preview is placed
    // from the widget's corner, while the composed frame starts at the client area's corner, so
    // the offset has to come off. With a widget 140 high and a client height of 120, an area at y
    // 50 is cut from the frame at row 30.
    const QPoint clientOrigin(0, fmMain->height() - fmMain->ClientHeight());
    const QPoint areaAt = fmMain->Preview->mapTo(fmMain, QPoint(0, 0)) - clientOrigin;
    return ComposePreviewFrame(in).copy(QRect(areaAt, fmMain->Preview->size()));
}

// The grab covers the whole window widget, so Preview's place in it is used as it is, without the
// client offset that ExpectedPreview takes off. Both cuts have Preview's size and can be compared
// directly.
QImage PreviewOnScreen()
{
    return OnScreen().copy(QRect(fmMain->Preview->mapTo(fmMain, QPoint(0, 0)), fmMain->Preview->size()));
}

using TAction = std::function<void()>;

} // namespace

// QTest keeps column values as Qt meta-types, and this makes the callable one of them. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TAction)

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row. It resets the text, the
    // background and the blend type, but not the four colours or the blend space, so a test that
    // depends on those has to set them itself.
    void init()
    {
        if (!fmMain->isVisible()) {
            fmMain->show();
            QVERIFY(QTest::qWaitForWindowExposed(fmMain));
        }
        fmMain->edMain->setText(u"Lumiweft"_s);
        fmMain->FBackground = MakeColor(255, 255, 255);
        fmMain->SetColor(fmMain->FBackground);
        fmMain->FBlendType = btTwoColor;
        shell::ServePostedEvents();
    }

    void triggersPutTheNewFrameOnScreenAtOnce_data()
    {
        QTest::addColumn<TAction>("action");
        QTest::addColumn<int>("paints");
        QTest::newRow("typing, one frame a key") << TAction([] {
            fmMain->edMain->setFocus();
            fmMain->edMain->end(false);
            // The string has six characters with its blank, hence the six expected paints. Two
            // paints for one key, or one paint shared by two keys, would miss the count.
            QTest::keyClicks(fmMain->edMain, u" types"_s);
        }) << 6;
        QTest::newRow("pasting") << TAction([] {
            QGuiApplication::clipboard()->setText(u"MWM pasted"_s);
            fmMain->edMain->setFocus();
            // With everything selected, the paste replaces "Before" instead of adding to it.
            // Removing the old text and putting in the new one must together cost a single paint.
            fmMain->edMain->selectAll();
            QTest::keyClick(fmMain->edMain, Qt::Key_V, Qt::ControlModifier);
        }) << 1;
        QTest::newRow("the text set by the program")
            << TAction([] { fmMain->edMain->setText(u"Saved text"_s); }) << 1;
        QTest::newRow("emptied") << TAction([] { fmMain->edMain->clear(); }) << 1;
        QTest::newRow("a colour confirmed in the dialog") << TAction([] {
            // The answer has to be waiting before the click: nothing runs an event loop between
            // the click and the checks after it, so the dialog must have come up and been
            // confirmed inside the click itself.
            shell::TModalAnswer answer([](QWidget *dialog) {
                auto *colors = qobject_cast<QColorDialog *>(dialog);
                colors->setCurrentColor(QColor(200, 0, 30));
                colors->accept();
            });
            QTest::mouseClick(fmMain->Shape1, Qt::LeftButton);
            QVERIFY(answer.Answered());
            QCOMPARE(fmMain->FColor1, MakeColor(200, 0, 30));
        }) << 1;
        QTest::newRow("the blend type stepped") << TAction([] {
            QTest::mouseClick(fmMain->PaintBox1, Qt::LeftButton);
            QCOMPARE(fmMain->FBlendType, btFanOut);
        }) << 1;
    }
    void triggersPutTheNewFrameOnScreenAtOnce()
    {
        QFETCH(TAction, action);
        QFETCH(int, paints);
        fmMain->edMain->setText(u"Before"_s);
        fmMain->FColor1 = MakeColor(0, 0, 255);
        shell::ServePostedEvents();
        const QImage before = PreviewOnScreen();
        // Set up only after the posted events are served, so paints left over from the preparation
        // are not counted as the action's own. The grabs add none, as they read the screen.
        shell::TPaintCounter counter(fmMain->Preview);
        action();
        // A failed QVERIFY or QCOMPARE inside the action returns from the lambda only. Without
        // this check the test would carry on and compare pictures of a state that was not reached.
        if (QTest::currentTestFailed())
            return;
        // No event has been processed since: what shows was painted by the handler itself.
        QCOMPARE(counter.Count(), paints);
        const QImage after = PreviewOnScreen();
        QCOMPARE(after, ExpectedPreview());
        // The comparison with the expected frame would also pass for an action that did nothing,
        // because the expectation follows the form's state. This check demands a visible change.
        QVERIFY(after != before);
    }

    // A paint that no handler started (an expose, a resize) draws the state as it is now, also
    // when it changed without passing through the handlers that follow the text and colours.
    void aPaintOfItsOwnDrawsThePresentState_data()
    {
        QTest::addColumn<TAction>("change");
        QTest::newRow("a colour") << TAction([] { fmMain->FColor3 = MakeColor(10, 200, 90); });
        QTest::newRow("the blend type") << TAction([] { fmMain->FBlendType = btThreeColor; });
        QTest::newRow("the blend space") << TAction([] { fmMain->FBlendSpace = TBlendSpace::OkLab; });
        QTest::newRow("the text, unannounced") << TAction([] {
            // The blocker keeps the text box's change signal from going out, so the form hears
            // nothing of the new text. It ends with the lambda, before the repaint.
            const QSignalBlocker quiet(fmMain->edMain);
            fmMain->edMain->setText(u"Changed quietly, longer than before"_s);
        });
    }
    void aPaintOfItsOwnDrawsThePresentState()
    {
        QFETCH(TAction, change);
        fmMain->FColor1 = MakeColor(255, 0, 0);
        fmMain->FColor3 = MakeColor(0, 0, 255);
        fmMain->edMain->setText(u"Present state"_s);
        shell::ServePostedEvents();
        const QImage before = PreviewOnScreen();
        change();
        // repaint() paints before it returns, whereas update() would only ask for a later paint,
        // and the grab on the next line runs no event loop to serve one.
        fmMain->Preview->repaint();
        const QImage after = PreviewOnScreen();
        QVERIFY(after != before);
        QCOMPARE(after, ExpectedPreview());
        // init() does not touch these, so they are put back here for the tests that follow. The
        // two numbers are the values that firstStartTakesEveryDefault in the settings tests finds
        // in Shape1 and Shape3.
        fmMain->FColor1 = 65280;
        fmMain->FColor3 = 16711680;
        fmMain->FBlendSpace = TBlendSpace::Srgb;
    }

    void dockChangeRedrawsCentredInTheNewBand()
    {
        fmMain->edMain->setText(u"Between the docks"_s);
        shell::ServePostedEvents();
        const QRect before = fmMain->Preview->geometry();
        QImage shownInHandler;
        // The grab runs while the signal is being delivered. Qt calls slots in the order they were
        // connected, so one the form connected at its creation has finished by then.
        const auto grab = QObject::connect(fmMain->Toolbar972, &TToolbar97::DockChanged, fmMain,
            [&] { shownInHandler = PreviewOnScreen(); });
        QSignalSpy changed(fmMain->Toolbar972, &TToolbar97::DockChanged);
        fmMain->addToolBar(Qt::BottomToolBarArea, fmMain->Toolbar972);
        // wait() counts only signals that arrive while it runs its event loop. The test therefore
        // expects the dock change to be announced from the loop, not from within addToolBar.
        QVERIFY(changed.wait(2000));
        // The lambda writes to a local image, and the return to the design below could announce
        // another dock change, so the connection goes first.
        QObject::disconnect(grab);
        QVERIFY(fmMain->Dock972->Height() > 0);
        QVERIFY(fmMain->Preview->geometry() != before);
        // By the time the dock-changed handler has returned, the screen shows the new frame.
        QCOMPARE(shownInHandler, ExpectedPreview());
        shell::ReturnToDesign();
    }

    void previewShowsItsPartOfTheClientArea()
    {
        // The area is the band between the docks: the frame's rows under the top dock stay
        // hidden, and the line is centred in the band, not in the area's own coordinates.
        fmMain->edMain->setText(u"Centred"_s);
        fmMain->repaint();
        const QImage shown = PreviewOnScreen();
        if (const QString folder = qEnvironmentVariable("LUMIWEFT_ARTIFACTS"); !folder.isEmpty())
            OnScreen().save(folder + u"/preview-window.png"_s);
        QCOMPARE(shown, ExpectedPreview());
        // Grows from a null rectangle by one pixel at a time and ends as the bounding box of what
        // is not background. It stays empty if no text was drawn, which the next check catches.
        QRect ink;
        const QRgb bg = qRgb(255, 255, 255);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != bg)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // Ink from column 206 to 305 has its middle at 255. In a client width of 512 the middle is
        // 256, so the difference of 1 passes.
        QVERIFY(qAbs((ink.left() + ink.right()) / 2 - fmMain->ClientWidth() / 2) <= 2);
        const int bandMiddle = shown.height() / 2;
        QVERIFY2(qAbs((ink.top() + ink.bottom()) / 2 - bandMiddle) <= 3,
            qPrintable(
                u"ink rows %1..%2 in a band of %3"_s.arg(ink.top()).arg(ink.bottom()).arg(shown.height())));
    }

    void stepping_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("to");
        QTest::newRow("left: two colour to fan out") << 0 << Qt::LeftButton << 1;
        QTest::newRow("left: three colour wraps to two colour") << 4 << Qt::LeftButton << 0;
        QTest::newRow("right: two colour wraps to three colour") << 0 << Qt::RightButton << 4;
        QTest::newRow("right: fan in to interleaved") << 3 << Qt::RightButton << 2;
        QTest::newRow("middle steps back like right") << 2 << Qt::MiddleButton << 1;
        // Only the step up from 4 and the step down from 0 wrap within the five types. A stored
        // value outside 0 to 4 is moved by one like a plain number, so 5 goes to 6 or 4.
        QTest::newRow("a stored 5 goes on up with left") << 5 << Qt::LeftButton << 6;
        QTest::newRow("a stored 5 comes back with right") << 5 << Qt::RightButton << 4;
        QTest::newRow("a stored -1 comes back with left") << -1 << Qt::LeftButton << 0;
        QTest::newRow("a stored -1 goes on down with right") << -1 << Qt::RightButton << -2;
        // Signed overflow is undefined in C++, so the step has to wrap by other means than a plain
        // addition on int to give this result in every build.
        QTest::newRow("the highest value wraps round 32 bits")
            << std::numeric_limits<int>::max() << Qt::LeftButton << std::numeric_limits<int>::min();
        QTest::newRow("the lowest value wraps round 32 bits")
            << std::numeric_limits<int>::min() << Qt::RightButton << std::numeric_limits<int>::max();
    }
    void stepping()
    {
        QFETCH(int, from);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, to);
        fmMain->FBlendType = from;
        QTest::mouseClick(fmMain->PaintBox1, button, Qt::NoModifier, QPoint(30, 20));
        QCOMPARE(fmMain->FBlendType, to);
    }

    void fivePressesComeBack_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QList<int>>("visited");
        // The start, 2, is not in the list: left goes 3, 4, then wraps to 0, and the fifth press
        // is back at 2.
        QTest::newRow("left") << Qt::LeftButton << QList<int> { 3, 4, 0, 1, 2 };
        QTest::newRow("right") << Qt::RightButton << QList<int> { 1, 0, 4, 3, 2 };
    }
    void fivePressesComeBack()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QList<int>, visited);
        fmMain->FBlendType = btInterleaved;
        fmMain->FColor1 = MakeColor(255, 0, 0);
        fmMain->FColor2 = MakeColor(0, 128, 0);
        fmMain->FColor3 = MakeColor(0, 0, 255);
        fmMain->FColor4 = MakeColor(255, 200, 0);
        // A type of 99 serves to paint the box without a picture, leaving the toolbar's background
        // to compare with. The type is set back inside the lambda, so the presses start from
        // btInterleaved.
        const QImage empty = [] {
            fmMain->FBlendType = 99;
            fmMain->PaintBox1->repaint();
            const QImage box = OnScreen().copy(
                QRect(fmMain->PaintBox1->mapTo(fmMain, QPoint(0, 0)), fmMain->PaintBox1->size()));
            fmMain->FBlendType = btInterleaved;
            return box;
        }();
        QList<int> seen;
        for (int press = 0; press < 5; ++press) {
            // Where in the box the press falls makes no difference.
            QTest::mouseClick(fmMain->PaintBox1, button, Qt::NoModifier, QPoint(press * 7, press * 5));
            seen << fmMain->FBlendType;
            // The box shows the new type at once: its picture over the toolbar's own background.
            const QImage shown = OnScreen().copy(
                QRect(fmMain->PaintBox1->mapTo(fmMain, QPoint(0, 0)), fmMain->PaintBox1->size()));
            const QImage picture = RenderBlendSelector(
                fmMain->FBlendType, fmMain->FColor1, fmMain->FColor2, fmMain->FColor3, fmMain->FColor4);
            QCOMPARE(shown.size(), picture.size());
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    // A fully clear pixel of the picture must show the background; one with some
                    // alpha must appear exactly as it is, so no mixing of the two is accepted.
                    const QRgb want = qAlpha(picture.pixel(x, y)) ? picture.pixel(x, y) : empty.pixel(x, y);
                    if (shown.pixel(x, y) != want)
                        QFAIL(qPrintable(
                            u"type %1: pixel (%2, %3) differs"_s.arg(fmMain->FBlendType).arg(x).arg(y)));
                }
        }
        QCOMPARE(seen, visited);
    }

    void stepClearsTheSchemeChoice()
    {
        fmMain->ComboBox1->addItem(u"Sunset"_s);
        fmMain->ComboBox1->setCurrentIndex(fmMain->ComboBox1->count() - 1);
        const TColor color1 = fmMain->FColor1;
        // QComboBox emits activated only for a choice made by the user, not when the program
        // changes the index, so a count of 0 shows that clearing did not pass for a choice.
        QSignalSpy chosen(fmMain->ComboBox1, &QComboBox::activated);
        QTest::mouseClick(fmMain->PaintBox1, Qt::RightButton);
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
        // Nothing was chosen: the colours stay those of the scheme.
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(fmMain->FColor1, color1);
        fmMain->ComboBox1->removeItem(fmMain->ComboBox1->count() - 1);
        fmMain->ComboBox1->setCurrentIndex(-1);
    }

    void iconsHoldTheFivePictures()
    {
        const QImage *icons[]
            = { &fmMain->Icon1, &fmMain->Icon2, &fmMain->Icon3, &fmMain->Icon4, &fmMain->Icon5 };
        for (int type = 0; type < 5; ++type)
            QCOMPARE(*icons[type], BlendIcon(type));
    }
};

int main(int argc, char **argv)
{
    return shell::RunWithForms<TestPreview>(argc, argv);
}
#include "tst_preview.moc"
