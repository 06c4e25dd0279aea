// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window as a window: its components against the design, the docks and toolbars, the
// placement and size limits, the ways of closing it, and the error box for failing handlers.
#include "shell_support.h"

#include "animwnd/class_library.h"
#include "app/glyphs.h"
#include "app/messages.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "settings/regini.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

using namespace shell;

namespace {
// One message box as the hook received it, kept by value so that a test can check icon, caption
// and text after the handler that raised it has returned. The order in the list is the order in
// which the boxes came up.
struct TShownBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
};

// Takes over the message boxes for as long as it lives.
class TBoxCatcher {
public:
    TBoxCatcher()
    {
        // The hook keeps a pointer to this object, so the catcher has to stay where it was built
        // until its destructor clears the hook. It only records and returns, so a box raised in a
        // test does not wait for a click.
        SetMessageBoxHook([this](QMessageBox::Icon icon, const QString &caption, const QString &text) {
            Boxes.append({ icon, caption, text });
        });
    }
    // Sets an empty hook and does not put an earlier one back, so two catchers must not overlap in
    // time.
    ~TBoxCatcher() { SetMessageBoxHook({}); }
    QList<TShownBox> Boxes;
};

// Throws from inside Qt's delivery of a mouse press, where no slot or action is involved.
// handlerExceptionShownInErrorBox clicks it to cover that second way for an exception to leave a
// handler.
class TThrowingWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override { throw std::runtime_error("pressed where it hurts"); }
};

// Drags a toolbar by its handle, as the user does, to a point on the screen.
void DragToolbar(QToolBar *toolbar, QPoint globalTarget)
{
    const QPoint handle(3, toolbar->height() / 2);
    // Sends the event straight to the widget, so it has been handled by the time the call returns
    // and the real pointer plays no part. The local and global points both have to be right, since
    // a drag may read either.
    auto send = [](QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent event(
            type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(toolbar, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    // The path is fixed in screen coordinates because the toolbar moves under the drag. Each step
    // maps its screen point back to the toolbar's position at that moment; a local point worked
    // out beforehand would drift as the bar follows.
    const QPoint start = toolbar->mapToGlobal(handle);
    for (int step = 1; step <= 10; ++step) {
        // Multiplies before dividing, so the steps are even and the tenth is exactly globalTarget.
        // For a distance of 150 pixels they lie at 15, 30 and so on up to 150.
        const QPoint at = start + (globalTarget - start) * step / 10;
        send(toolbar, QEvent::MouseMove, toolbar->mapFromGlobal(at), Qt::NoButton, Qt::LeftButton);
    }
    send(toolbar, QEvent::MouseButtonRelease, toolbar->mapFromGlobal(globalTarget), Qt::LeftButton,
        Qt::NoButton);
    // The drop queues further work. Serving it here lets a caller compare signal counts directly
    // after the drag, as floatingToolbarKeepsWorking does.
    ServePostedEvents();
}
} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, and again for each data row. If the check fails
    // here, the test itself is not run, so no test starts on a window that is not ready.
    void init() { QVERIFY(shell::MainWindowReady()); }

    void componentTree_data();
    void componentTree();
    void toolbarsStartInTwoRowsOfTheTopArea();
    void designFontsStayWithTheirControls();
    void textBoxKeepsTextBeyondQtsUsualLimit();
    void textBoxNeverHoldsALineBreak_data();
    void textBoxNeverHoldsALineBreak();
    void smallestWindowShowsEveryControl();
    void placementRoundTrips_data();
    void placementRoundTrips();
    void sizeLimits_data();
    void sizeLimits();
    void dockHeightsFollowTheLayout();
    void dockChangeRedrawsMoveWithinDockDoesNot();
    void floatingToolbarKeepsWorking();
    void exitPathsReachFormClose_data();
    void exitPathsReachFormClose();
    void handlerExceptionShownInErrorBox();
    void animationFailureShownInErrorBox();
    void closeThatCannotSaveKeepsTheWindowOpen();
    void glyphsStaySharpWhenScaled_data();
    void glyphsStaySharpWhenScaled();
    void applicationIconInBothSizes();
    void extensionButtonsShowTheStylesPicture_data();
    void extensionButtonsShowTheStylesPicture();
};

void TestShell::componentTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("toolbar");
    QTest::addColumn<int>("x"); // offset from the toolbar's first control
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("hint");

    const QString settings = QStringLiteral("Toolbar971");
    const QString color = QStringLiteral("Toolbar972");
    // The name serves twice, as the label of the row and as the object name that componentTree
    // looks up, so it has to match the component's object name exactly.
    auto row = [](const char *name, const char *className, const QString &toolbar, int x, QSize size,
                   const char *hint) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className) << toolbar << x
                            << size << QString::fromLatin1(hint);
    };
    // The offsets are running sums of the widths, which is what makes the controls stand edge to
    // edge: 0 + 220 = 220 for the button, 220 + 22 = 242 for the separator, 242 + 6 = 248 for the
    // scheme box, 248 + 145 = 393 for the next separator. Changing one width means shifting x in
    // all later rows of the same toolbar.
    row("edMain", "TTextBox", settings, 0, { 220, 21 }, "Type your text here");
    row("ToolbarButton971", "TToolbarButton97", settings, 220, { 22, 22 }, "Copy to Clipboard");
    row("ToolbarSep977", "TToolbarSep97", settings, 242, { 6, 22 }, "");
    row("ComboBox1", "TSchemeBox", settings, 248, { 145, 21 }, "Select a saved scheme");
    row("ToolbarSep976", "TToolbarSep97", settings, 393, { 6, 22 }, "");
    row("ToolbarButton972", "TToolbarButton97", settings, 399, { 23, 22 }, "Add to schemes");
    row("ToolbarButton973", "TToolbarButton97", settings, 422, { 23, 22 }, "Remove from schemes");
    row("ToolbarButton974", "TToolbarButton97", settings, 445, { 23, 22 }, "Save settings");
    row("ToolbarButton975", "TToolbarButton97", settings, 468, { 23, 22 }, "Exit");
    // The offsets start again at 0 because they count from this toolbar's own first control. A
    // colour field and its separator take 22 + 6 = 28 pixels, so the fields stand at 0, 28, 56 and
    // 84, and the paint box at 112.
    row("Shape1", "TShape", color, 0, { 22, 22 }, "Color 1");
    row("ToolbarSep971", "TToolbarSep97", color, 22, { 6, 22 }, "");
    row("Shape2", "TShape", color, 28, { 22, 22 }, "Color 2");
    row("ToolbarSep972", "TToolbarSep97", color, 50, { 6, 22 }, "");
    row("Shape3", "TShape", color, 56, { 22, 22 }, "Color 3");
    row("ToolbarSep973", "TToolbarSep97", color, 78, { 6, 22 }, "");
    row("Shape4", "TShape", color, 84, { 22, 22 }, "Color 4");
    row("ToolbarSep974", "TToolbarSep97", color, 106, { 6, 22 }, "");
    row("PaintBox1", "TPaintBox", color, 112, { 32, 22 }, "Blend type");
    row("ToolbarSep979", "TToolbarSep97", color, 144, { 6, 22 }, "");
}

void TestShell::componentTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, toolbar);
    QFETCH(int, x);
    QFETCH(QSize, size);
    QFETCH(QString, hint);

    auto *bar = fmMain->findChild<QToolBar *>(toolbar);
    QVERIFY(bar);
    auto *component = bar->findChild<QWidget *>(name);
    QVERIFY2(component, qPrintable(name));
    // The meta object names the class the object was really built as, so a plain Qt widget or a
    // further subclass under the right object name fails here. A class without its own Q_OBJECT
    // would report its base class.
    QCOMPARE(QString::fromLatin1(component->metaObject()->className()), className);
    QVERIFY(component->isVisible());
    QCOMPARE(component->size(), size);
    QCOMPARE(component->toolTip(), hint);
    // Every control sits at the top of its row, at its design offset, edge to edge.
    const auto *first = bar->findChild<QWidget *>(
        toolbar == QLatin1String("Toolbar971") ? QStringLiteral("edMain") : QStringLiteral("Shape1"));
    // Both positions are relative to the toolbar, so the difference leaves out the handle and
    // margins that the style puts before the first control.
    QCOMPARE(component->x() - first->x(), x);
    // The controls are 21 or 22 pixels high, so the layout is allowed one pixel of difference
    // between their top edges.
    QVERIFY(qAbs(component->y() - first->y()) <= 1);
}

void TestShell::toolbarsStartInTwoRowsOfTheTopArea()
{
    QCOMPARE(fmMain->Toolbar971->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(fmMain->Toolbar972->windowTitle(), QStringLiteral("Color"));
    for (QToolBar *bar :
        { static_cast<QToolBar *>(fmMain->Toolbar971), static_cast<QToolBar *>(fmMain->Toolbar972) }) {
        QCOMPARE(fmMain->toolBarArea(bar), Qt::TopToolBarArea);
        QVERIFY(bar->isMovable());
        QVERIFY(bar->isFloatable());
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    }
    // A break before the colour toolbar is what puts it in a row of its own; the check of y that
    // follows confirms that the layout has carried it out.
    QVERIFY(fmMain->toolBarBreak(fmMain->Toolbar972));
    QVERIFY(fmMain->Toolbar972->y() >= fmMain->Toolbar971->geometry().bottom());
    QCOMPARE(fmMain->Dock972->Height(), 0);
    // Two rows of controls 22 pixels high need at least 44 pixels; handles and margins may add to
    // that, so this is a lower bound and not an exact height.
    QVERIFY(fmMain->Dock971->Height() >= 2 * 22);
    // Tab order: the text box, then the scheme list.
    fmMain->activateWindow();
    fmMain->edMain->setFocus();
    QTest::keyClick(fmMain->edMain, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fmMain->ComboBox1));
    fmMain->edMain->setFocus();
}

void TestShell::designFontsStayWithTheirControls()
{
    // QFont::family() returns the name that was asked for, not the font that was found for it, so
    // this holds on a machine without that font as well.
    QCOMPARE(fmMain->edMain->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(fmMain->edMain->font().pointSize(), 8);
    QCOMPARE(fmMain->ComboBox1->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(fmMain->ComboBox1->font().pointSize(), 9);
    QVERIFY(!fmMain->ComboBox1->isEditable());

    // The form's font is the preview's: setting it restyles none of the window's controls.
    const QFont windowFont = fmMain->font();
    const QFont menuFont = fmMain->MainMenu1->font();
    // Two different fonts are in play: font() is the one QWidget keeps for the window, Font() the
    // one the form keeps. The test changes the second and checks that the first, the menu bar's
    // and the text box's stay as they were.
    const QFont before = fmMain->Font();
    QFont big(QStringLiteral("Liberation Serif"));
    big.setPointSize(30);
    fmMain->SetFont(big);
    QCOMPARE(fmMain->Font(), big);
    QCOMPARE(fmMain->font(), windowFont);
    QCOMPARE(fmMain->MainMenu1->font(), menuFont);
    QCOMPARE(fmMain->edMain->font().pointSize(), 8);
    fmMain->SetFont(before);
}

void TestShell::textBoxKeepsTextBeyondQtsUsualLimit()
{
    // A QLineEdit holds 32767 characters unless told otherwise and silently cuts longer text. The
    // 40000 characters set below lie past that limit, so a lost setting shows up as a shorter
    // text.
    QVERIFY(fmMain->edMain->maxLength() >= 1000000);
    const QString before = fmMain->edMain->text();
    const QString longText(40000, QLatin1Char('w'));
    fmMain->edMain->setText(longText);
    QCOMPARE(fmMain->edMain->text().size(), longText.size());
    fmMain->edMain->setText(before);
}

void TestShell::textBoxNeverHoldsALineBreak_data()
{
    // Each break turns into one space, with CR LF counted as a single break, and nothing is
    // trimmed or merged. "one\r\ntwo" goes in with 8 characters and is held with 7, while two LFs
    // in a row leave two spaces.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("held");
    QTest::newRow("LF") << QStringLiteral("one\ntwo") << QStringLiteral("one two");
    QTest::newRow("CR LF is one break") << QStringLiteral("one\r\ntwo") << QStringLiteral("one two");
    QTest::newRow("CR, then two LFs") << QStringLiteral("a\rb\n\nc") << QStringLiteral("a b  c");
    QTest::newRow("trailing break") << QStringLiteral("line\n") << QStringLiteral("line ");
    QTest::newRow("Unicode line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c\u0085d") << QStringLiteral("a b c d");
}

void TestShell::textBoxNeverHoldsALineBreak()
{
    QFETCH(QString, given);
    QFETCH(QString, held);
    const QString before = fmMain->edMain->text();

    // Pasted at the cursor.
    fmMain->edMain->setText(QStringLiteral("[]"));
    // Between the two brackets, so that the result shows text was inserted at the cursor and
    // neither replaced what was there nor went to the end.
    fmMain->edMain->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(given);
    fmMain->edMain->setFocus();
    // Pastes with the key, so the text takes the control's own paste path. The setText call
    // further down is a separate way in and is checked separately.
    QTest::keyClick(fmMain->edMain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fmMain->edMain->text(), QLatin1Char('[') + held + QLatin1Char(']'));
    // The cursor has to count the characters held, not those given. For "one\r\ntwo" it ends at 1
    // + 7 = 8, just before the closing bracket; counting the original text would put it at 9.
    QCOMPARE(fmMain->edMain->cursorPosition(), 1 + held.size());

    // Set from elsewhere (a stored text).
    fmMain->edMain->setText(given);
    QCOMPARE(fmMain->edMain->text(), held);
    fmMain->edMain->setText(before);
}

void TestShell::smallestWindowShowsEveryControl()
{
    const QSize before(fmMain->Width(), fmMain->Height());
    fmMain->SetWidth(100);
    fmMain->SetHeight(50);
    // The toolbars are laid out again through posted events, so the positions of the controls are
    // read only after those have been served.
    ServePostedEvents();
    QCOMPARE(fmMain->Width(), 512);
    QCOMPARE(fmMain->Height(), 152);
    for (QToolBar *bar : fmMain->findChildren<QToolBar *>()) {
        // Qt gives a toolbar this button under a fixed object name and shows it when the items do
        // not all fit, so a visible one means that some control has been pushed out of sight.
        for (QToolButton *extension :
            bar->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            QVERIFY2(!extension->isVisible(), qPrintable(bar->objectName()));
        for (QWidget *control : bar->findChildren<QWidget *>()) {
            // findChildren goes through all levels, so this keeps the toolbar's direct children.
            // It leaves out Qt's internal helpers, whose names begin with "qt_", and children that
            // are windows of their own, whose geometry is not relative to the bar.
            if (control->objectName().startsWith(QLatin1String("qt_")) || control->parentWidget() != bar
                || control->isWindow())
                continue;
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            QVERIFY2(bar->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
    }
    fmMain->SetWidth(before.width());
    fmMain->SetHeight(before.height());
}

void TestShell::placementRoundTrips_data()
{
    QTest::addColumn<QRect>("placement");
    QTest::newRow("design") << QRect(206, 213, 512, 152);
    QTest::newRow("moved and grown") << QRect(40, 30, 700, 400);
    // One pixel more than the minimum of 512 x 152 in each direction, and odd throughout, so that
    // rounding to even numbers or snapping to the minimum would show.
    QTest::newRow("odd sizes") << QRect(13, 7, 513, 153);
}

void TestShell::placementRoundTrips()
{
    QFETCH(QRect, placement);
    for (int start = 0; start < 3; ++start) { // as if saved and loaded again, three times
        // The first pass sets the placement, and the next two write back what was just read. If
        // reading and writing disagreed about the frame, say by 4 pixels, the window would be 4
        // pixels off after the second pass and 8 after the third.
        const QRect read(fmMain->Left(), fmMain->Top(), fmMain->Width(), fmMain->Height());
        fmMain->SetLeft(start == 0 ? placement.x() : read.x());
        fmMain->SetTop(start == 0 ? placement.y() : read.y());
        fmMain->SetWidth(start == 0 ? placement.width() : read.width());
        fmMain->SetHeight(start == 0 ? placement.height() : read.height());
        // Retries while events are processed, because a window manager may apply a move or a new
        // size some time after it was asked for.
        QTRY_COMPARE(QRect(fmMain->Left(), fmMain->Top(), fmMain->Width(), fmMain->Height()), placement);
    }
    // Outer sizes are the frame's; the client area is the window below the menu bar.
    QCOMPARE(fmMain->Width(), fmMain->frameGeometry().width());
    QCOMPARE(fmMain->Height(), fmMain->frameGeometry().height());
    QCOMPARE(QPoint(fmMain->Left(), fmMain->Top()), fmMain->frameGeometry().topLeft());
    // QWidget::width() and height() leave the frame out but still include the menu bar, so the
    // menu bar is subtracted from the height alone.
    QCOMPARE(fmMain->ClientWidth(), fmMain->width());
    QCOMPARE(fmMain->ClientHeight(), fmMain->height() - fmMain->MainMenu1->height());
}

void TestShell::sizeLimits_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expected");
    // Qt Test calls a data function before init() runs for its rows, so the main window must
    // already exist at this point. The expected size comes from the whole screen, not from the
    // area that panels leave free.
    const QSize screen = fmMain->screen()->geometry().size();
    QTest::newRow("too small") << QSize(100, 50) << QSize(512, 152);
    // Width and height are limited independently: the width is raised from 300 to 512 while the
    // height of 400 stays as asked.
    QTest::newRow("too narrow") << QSize(300, 400) << QSize(512, 400);
    QTest::newRow("larger than the screen") << QSize(5000, 4000) << screen;
    QTest::newRow("the minimum itself") << QSize(512, 152) << QSize(512, 152);
}

void TestShell::sizeLimits()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, expected);
    const QSize before(fmMain->Width(), fmMain->Height());
    fmMain->SetWidth(asked.width());
    fmMain->SetHeight(asked.height());
    // Compared at once, without waiting for events: the limits have to be applied by the setters
    // themselves, so that a caller reads back the limited size straight away.
    QCOMPARE(QSize(fmMain->Width(), fmMain->Height()), expected);
    fmMain->SetWidth(before.width());
    fmMain->SetHeight(before.height());
}

void TestShell::dockHeightsFollowTheLayout()
{
    fmMain->SetWidth(600);
    fmMain->SetHeight(300);
    ServePostedEvents();
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // below the menu bar. A bar at y 0 with a height of 20 has its bottom at 19, and the dock
    // starts at 20.
    const int menuBottom = fmMain->MainMenu1->geometry().bottom() + 1;
    QCOMPARE(fmMain->Dock971->Height(), fmMain->Preview->y() - menuBottom);
    // The same rule from the other side: in a window 300 high with the preview's last row at 279,
    // 300 - 279 - 1 = 20 rows remain for the bottom dock.
    QCOMPARE(fmMain->Dock972->Height(), fmMain->height() - fmMain->Preview->geometry().bottom() - 1);
    QCOMPARE(fmMain->Dock971->Height() + fmMain->Preview->height() + fmMain->Dock972->Height(),
        fmMain->ClientHeight());
}

void TestShell::dockChangeRedrawsMoveWithinDockDoesNot()
{
    // Done before the spies are made, so that a dock change caused by this very reset is not
    // counted.
    ReturnToDesign();
    QSignalSpy settings(fmMain->Toolbar971, &TToolbar97::DockChanged);
    QSignalSpy color(fmMain->Toolbar972, &TToolbar97::DockChanged);
    TPaintCounter previewPaints(fmMain->Preview);
    const int topWithBoth = fmMain->Dock971->Height();

    // Within the top area: the second row joins the first. No dock change, once the move and the
    // check of the place that it queued have been handled.
    fmMain->removeToolBarBreak(fmMain->Toolbar972);
    QTRY_COMPARE(fmMain->Toolbar972->y(), fmMain->Toolbar971->y());
    // The row is already in place here, but a signal could still be waiting in the queue. Serving
    // the queue first makes the zero counts below mean that none is coming.
    ServePostedEvents();
    QCOMPARE(settings.count(), 0);
    QCOMPARE(color.count(), 0);
    fmMain->insertToolBarBreak(fmMain->Toolbar972);
    QTRY_VERIFY(fmMain->Toolbar972->y() > fmMain->Toolbar971->y());
    ServePostedEvents();
    QCOMPARE(color.count(), 0);

    // To the bottom area and back: one dock change each, with the heights already taken.
    fmMain->addToolBar(Qt::BottomToolBarArea, fmMain->Toolbar972);
    QTRY_COMPARE(color.count(), 1);
    // Waiting for the first signal would not notice a second one, nor one from the other toolbar.
    // This gives late ones their chance before the count of the untouched toolbar is checked.
    ServePostedEvents();
    QCOMPARE(settings.count(), 0);
    QVERIFY(fmMain->Dock972->Height() > 0);
    QVERIFY(fmMain->Dock971->Height() < topWithBoth);
    QVERIFY(previewPaints.Count() > 0);

    ReturnToDesign();
    QTRY_COMPARE(color.count(), 2);
    QCOMPARE(fmMain->Dock972->Height(), 0);
    QCOMPARE(fmMain->Dock971->Height(), topWithBoth);
}

void TestShell::floatingToolbarKeepsWorking()
{
    ReturnToDesign();
    QSignalSpy settings(fmMain->Toolbar971, &TToolbar97::DockChanged);
    // 150 pixels past the window's corner in both directions, clear of the areas where the main
    // window would take the toolbar back in.
    const QPoint away = fmMain->frameGeometry().bottomRight() + QPoint(150, 150);
    DragToolbar(fmMain->Toolbar971, away);
    QVERIFY(fmMain->Toolbar971->isFloating());
    QVERIFY(!fmMain->Toolbar971->BeingDragged());
    QCOMPARE(settings.count(), 1);
    QCOMPARE(fmMain->Toolbar971->windowTitle(), QStringLiteral("Settings"));
    QVERIFY(!fmMain->Toolbar971->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // The controls on it behave as when docked.
    const QString before = fmMain->edMain->text();
    fmMain->edMain->clear();
    QTest::keyClicks(fmMain->edMain, QStringLiteral("afloat"));
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("afloat"));
    fmMain->edMain->setText(before);

    // Moving the floating window about is no dock change.
    DragToolbar(fmMain->Toolbar971, away + QPoint(40, 20));
    // Still the one change from the first drag. Docking again below makes it two, so the signal
    // tells of docking and undocking, not of moves.
    QCOMPARE(settings.count(), 1);

    ReturnToDesign();
    QTRY_COMPARE(settings.count(), 2);
    QVERIFY(!fmMain->Toolbar971->isFloating());
}

void TestShell::exitPathsReachFormClose_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("E&xit menu item") << 0;
    QTest::newRow("Exit toolbar button") << 1;
    QTest::newRow("close box") << 2;
}

void TestShell::exitPathsReachFormClose()
{
    QFETCH(int, path);
    // Makes sure the flag is down beforehand, so that finding it up after the switch is the work
    // of the path under test.
    QVERIFY(!fmMain->FClosing);
    switch (path) {
    case 0:
        fmMain->Exit1->trigger();
        break;
    case 1:
        QTest::mouseClick(fmMain->ToolbarButton975, Qt::LeftButton);
        break;
    default:
        // close() returns true when the close event was accepted. The other two paths have no
        // result to check, so the flag and the hidden window below are the proof common to all
        // three.
        QVERIFY(fmMain->close());
        break;
    }
    QVERIFY(fmMain->FClosing);
    QVERIFY(!fmMain->isVisible());
}

void TestShell::handlerExceptionShownInErrorBox()
{
    TBoxCatcher boxes;

    // A handler run from a menu shortcut.
    QAction failing(QStringLiteral("Fail"), fmMain);
    failing.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    // Thrown from a slot, while the key press is still being delivered. Qt does not handle
    // exceptions from slots, so the box appears only if the program catches this one further out.
    connect(&failing, &QAction::triggered, [] { throw std::runtime_error("Invalid data type for 'TEST'"); });
    fmMain->addAction(&failing);
    QTest::keyClick(fmMain->edMain, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(boxes.Boxes.size(), 1);
    QCOMPARE(boxes.Boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes[0].caption, QStringLiteral("Lumiweft"));
    QCOMPARE(boxes.Boxes[0].text, QStringLiteral("Invalid data type for 'TEST'"));
    fmMain->removeAction(&failing);

    // An event handler of a control of the window.
    auto *control = new TThrowingWidget(fmMain->Preview);
    control->setGeometry(0, 0, 10, 10);
    control->show();
    QTest::mouseClick(control, Qt::LeftButton);
    // Removed before the next check, because a failing QCOMPARE leaves the function at once and
    // would leave a throwing widget on the preview for later tests.
    delete control;
    QCOMPARE(boxes.Boxes.size(), 2);
    QCOMPARE(boxes.Boxes[1].text, QStringLiteral("pressed where it hurts"));

    // The program's own errors show their whole message, even past a NUL character in it.
    const QString named = QStringLiteral("Invalid data type for 'A") + QChar(0) + QStringLiteral("B'");
    // The message has a NUL between A and B. Passed on as a C string it would end after 'A, so the
    // box must receive the QString with its full length.
    RunHandler([&] { throw ERegistryError(named); });
    QCOMPARE(boxes.Boxes.size(), 3);
    QCOMPARE(boxes.Boxes[2].text, named);

    // The program goes on with the state it had.
    QVERIFY(fmMain->isVisible());
    QVERIFY(!fmMain->FClosing);
    QTest::keyClicks(fmMain->edMain, QStringLiteral("x"));
    QVERIFY(fmMain->edMain->text().endsWith(QLatin1Char('x')));
}

// The animation component fails inside the main window's state change (the application window's
// procedure released while still installed): the error box shows it once the change is over, and
// the program goes on.
void TestShell::animationFailureShownInErrorBox()
{
    using namespace winapi;
    TBoxCatcher boxes;
    const HWND app = forms::Application->Handle();
    const WNDPROC broken = MakeObjectInstance([](TMessage &) {});
    // Returns the procedure installed until now. It is kept in sound, because the window can be
    // repaired at the end only by putting back exactly this one.
    const LONG_PTR sound = SetWindowLong(app, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(broken));
    FreeObjectInstance(broken);

    fmMain->showMinimized();
    QVERIFY(fmMain->isMinimized());
    // Right after the state change there must be no box yet: the failure is held back and reported
    // later from the event loop, which the next line waits for.
    QCOMPARE(boxes.Boxes.size(), 0);
    QTRY_COMPARE(boxes.Boxes.size(), 1);
    QCOMPARE(boxes.Boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes[0].caption, QStringLiteral("Lumiweft"));
    QVERIFY2(boxes.Boxes[0].text.contains(QStringLiteral("released")), qPrintable(boxes.Boxes[0].text));

    // The working procedure goes back in before the next state change; otherwise restoring the
    // window would run into the released one again. The single box at the end shows that the full
    // cycle afterwards raised no further error.
    SetWindowLong(app, GWL_WNDPROC, sound);
    fmMain->showNormal();
    QVERIFY(!fmMain->isMinimized());
    fmMain->showMinimized();
    QVERIFY(IsIconic(app));
    fmMain->showNormal();
    QVERIFY(!IsIconic(app));
    QCOMPARE(boxes.Boxes.size(), 1);
}

void TestShell::closeThatCannotSaveKeepsTheWindowOpen()
{
    // The settings folder cannot be made: a file stands where it belongs.
    const QString folder
        = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Quillmere"));
    // Deletes whatever the folder holds, so XDG_CONFIG_HOME must point to a place that belongs to
    // the tests. It also succeeds when the folder does not exist yet.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TBoxCatcher boxes;
    fmMain->FSaveOnExit = true;
    fmMain->edMain->setText(QStringLiteral("not lost"));
    // With FSaveOnExit set, closing saves first. A false result means that the close event was
    // refused because the save failed, and the checks below make sure that window, flag and text
    // are as before.
    QVERIFY(!fmMain->close());
    QVERIFY(fmMain->isVisible());
    QVERIFY(!fmMain->FClosing); // no longer closing: a later save asks as usual
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("not lost"));
    QCOMPARE(boxes.Boxes.size(), 1);
    QCOMPARE(boxes.Boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes[0].caption, QStringLiteral("Lumiweft"));
    QVERIFY(!boxes.Boxes[0].text.isEmpty());

    // The same failure from the toolbar's save button.
    fmMain->FConfirmationsOff = true;
    QTest::mouseClick(fmMain->ToolbarButton974, Qt::LeftButton);
    QCOMPARE(boxes.Boxes.size(), 2);
    QCOMPARE(boxes.Boxes[1].icon, QMessageBox::Critical);
    QVERIFY(fmMain->isVisible());

    fmMain->FConfirmationsOff = false;
    fmMain->FSaveOnExit = false;
    // The blocking file has to go, or later saves would fail in the same way. The two flags above
    // are reset for the same reason: the window is shared with the other tests.
    QVERIFY(QFile::remove(folder));
}

void TestShell::glyphsStaySharpWhenScaled_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("glyph");
    QTest::newRow("Copy to Clipboard") << QStringLiteral("ToolbarButton971") << int(TGlyph::CopyToClipboard);
    QTest::newRow("Add to schemes") << QStringLiteral("ToolbarButton972") << int(TGlyph::AddScheme);
    QTest::newRow("Remove from schemes") << QStringLiteral("ToolbarButton973") << int(TGlyph::RemoveScheme);
    QTest::newRow("Save settings") << QStringLiteral("ToolbarButton974") << int(TGlyph::SaveSettings);
    QTest::newRow("Exit") << QStringLiteral("ToolbarButton975") << int(TGlyph::Exit);
}

void TestShell::glyphsStaySharpWhenScaled()
{
    QFETCH(QString, button);
    QFETCH(int, glyph);
    auto *control = fmMain->findChild<TToolbarButton97 *>(button);
    QVERIFY(control);
    QCOMPARE(control->iconSize(), QSize(20, 20));
    for (const qreal ratio : { 1.0, 1.5, 2.0 }) {
        // Drawn afresh for the screen's pixels, not a 20 x 20 picture blown up.
        const QImage shown = control->icon().pixmap(QSize(20, 20), ratio).toImage();
        // The side in real pixels: 20, 30 and 40 for the three ratios.
        const int side = qRound(20 * ratio);
        QCOMPARE(shown.size(), QSize(side, side));
        // QImage equality takes the pixel format into account, so the reference is converted to
        // the format the icon returned before the two are compared.
        const QImage drawn = GlyphImage(TGlyph(glyph), side).convertToFormat(shown.format());
        QVERIFY(shown == drawn);
        // The background is transparent; the picture itself is opaque somewhere.
        QCOMPARE(qAlpha(shown.pixel(0, side - 1)), 0);
        bool opaque = false;
        for (int y = 0; y < side && !opaque; ++y)
            for (int x = 0; x < side && !opaque; ++x)
                opaque = qAlpha(shown.pixel(x, y)) == 255;
        QVERIFY(opaque);
    }
    // Each button has a picture of its own.
    const QImage mine = GlyphImage(TGlyph(glyph), 20);
    // Takes the glyph values to be 0 to 4, one for each row of the data table. A further glyph
    // needs a higher bound here as well as a row there.
    for (int other = 0; other < 5; ++other)
        if (other != glyph)
            QVERIFY(GlyphImage(TGlyph(other), 20) != mine);
}

void TestShell::applicationIconInBothSizes()
{
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Lumiweft"));
    const QIcon icon = fmMain->windowIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    for (const int side : { 16, 32 }) {
        // The ratio is fixed at 1.0 so that the picture has exactly side pixels, whatever the
        // scale of the screen the test runs on.
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(image, ApplicationIconImage(side).convertToFormat(image.format()));
    }
}

void TestShell::extensionButtonsShowTheStylesPicture_data()
{
    QTest::addColumn<QWidget *>("bar");
    QTest::addColumn<QString>("button");
    // The cast matters because QFETCH needs the exact type of the column, QWidget *, and not a
    // pointer to a subclass. The button names are the object names Qt itself gives to these
    // internal buttons.
    QTest::newRow("menu bar") << static_cast<QWidget *>(fmMain->MainMenu1)
                              << QStringLiteral("qt_menubar_ext_button");
    QTest::newRow("Settings") << static_cast<QWidget *>(fmMain->Toolbar971)
                              << QStringLiteral("qt_toolbar_ext_button");
    QTest::newRow("Color") << static_cast<QWidget *>(fmMain->Toolbar972)
                           << QStringLiteral("qt_toolbar_ext_button");
}

// The button a bar shows when it runs out of room has the platform style's own picture, in
// every size, ratio and mode, though the picture is read only when it is first needed.
void TestShell::extensionButtonsShowTheStylesPicture()
{
    QFETCH(QWidget *, bar);
    QFETCH(QString, button);
    const auto *extension = bar->findChild<QToolButton *>(button);
    QVERIFY(extension);
    const QStyle *platform = QApplication::style();
    // When the application's style is a proxy, the expected picture is taken from the style
    // beneath it. Asking the proxy could compare the program's own picture with itself.
    if (const auto *ours = qobject_cast<const QProxyStyle *>(platform))
        platform = ours->baseStyle();
    const QIcon expected = platform->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon shown = extension->icon();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.availableSizes(), expected.availableSizes());
    for (const qreal ratio : { 1.0, 2.0 })
        for (const QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active })
            for (const int side : { 8, 16, 24 }) {
                const QImage mine = shown.pixmap(QSize(side, side), ratio, mode).toImage();
                const QImage theirs = expected.pixmap(QSize(side, side), ratio, mode).toImage();
                QCOMPARE(mine, theirs);
                // Checked separately, since image equality covers the pixels and not the ratio:
                // the same pixels with another ratio would be drawn at another size.
                QCOMPARE(mine.devicePixelRatio(), theirs.devicePixelRatio());
            }
    // QIcon::paint can take another route through the icon than pixmap(), so it is compared too.
    // Both images are filled first because a new QImage holds undefined pixels.
    QImage drawn(24, 24, QImage::Format_ARGB32_Premultiplied);
    QImage reference = drawn;
    drawn.fill(Qt::transparent);
    reference.fill(Qt::transparent);
    {
        // The inner block ends both painters before the images are compared; until then they are
        // still open for drawing.
        QPainter painter(&drawn);
        shown.paint(&painter, drawn.rect());
        QPainter other(&reference);
        expected.paint(&other, reference.rect());
    }
    QCOMPARE(drawn, reference);
}

int main(int argc, char **argv)
{
    // Used in place of QTEST_MAIN because the tests work on fmMain and forms::Application, which a
    // bare QApplication does not set up.
    return RunWithForms<TestShell>(argc, argv);
}

#include "tst_shell.moc"
