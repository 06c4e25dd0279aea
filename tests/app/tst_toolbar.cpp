// A toolbar dropped off the main window floats in a window that Qt shows and the toolbar then
// leaves alone: hiding or re-creating that window while the window manager has yet to answer
// Qt's request to map it leaves it withdrawn for good, and the toolbar is lost.
#include "app/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Counts what happens to a window: hidden, shown, given another native window.
class TWindowWatch : public QObject {
public:
    explicit TWindowWatch(QWidget *window)
        : FWindow(window)
    {
        window->installEventFilter(this);
    }
    ~TWindowWatch() override
    {
        if (FWindow)
            FWindow->removeEventFilter(this);
    }
    int Hides = 0;
    int Shows = 0;
    int NewHandles = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow) {
            switch (event->type()) {
            case QEvent::Hide:
                ++Hides;
                break;
            case QEvent::Show:
                ++Shows;
                break;
            case QEvent::WinIdChange:
                ++NewHandles;
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> FWindow;
};

void SendMouse(
    QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on the toolbar's handle and moves to globalTarget in steps, as the user drags it; the
// button is still down.
void DragBy(QToolBar *toolbar, QPoint globalTarget)
{
    const QPoint handle(3, toolbar->height() / 2);
    SendMouse(toolbar, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    const QPoint start = toolbar->mapToGlobal(handle);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + (globalTarget - start) * step / 10;
        SendMouse(toolbar, QEvent::MouseMove, toolbar->mapFromGlobal(at), Qt::NoButton, Qt::LeftButton);
    }
}

void Drop(QToolBar *toolbar, QPoint globalTarget)
{
    SendMouse(toolbar, QEvent::MouseButtonRelease, toolbar->mapFromGlobal(globalTarget), Qt::LeftButton,
        Qt::NoButton);
}
} // namespace

class TestToolbar : public QObject {
    Q_OBJECT

private slots:
    void floatingWindowIsShownOnceAndLeftAlone_data();
    void floatingWindowIsShownOnceAndLeftAlone();
};

void TestToolbar::floatingWindowIsShownOnceAndLeftAlone_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("floatingFirst");
    QTest::newRow("docked bar dropped off the window") << QStringLiteral("Settings") << false;
    QTest::newRow("floating bar dropped elsewhere") << QStringLiteral("Color") << true;
}

void TestToolbar::floatingWindowIsShownOnceAndLeftAlone()
{
    QFETCH(QString, caption);
    QFETCH(bool, floatingFirst);

    QMainWindow window;
    window.setAnimated(false);
    window.setCentralWidget(new QWidget(&window));
    auto *bar = new TToolbar97(caption, &window);
    bar->addWidget(new QLineEdit(bar));
    window.addToolBar(Qt::TopToolBarArea, bar);
    window.setGeometry(100, 100, 400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->RecordPlace();
    QSignalSpy changed(bar, &TToolbar97::DockChanged);

    QPoint away = window.frameGeometry().bottomRight() + QPoint(120, 140);
    if (floatingFirst) {
        DragBy(bar, away);
        Drop(bar, away);
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(bar->isFloating());
        away += QPoint(60, 30);
    }

    DragBy(bar, away);
    QVERIFY(bar->isWindow());
    Drop(bar, away);
    // From here on the floating window is the window manager's and Qt's: the checks that follow
    // the drop (queued) and the redraw they ask for must not hide it, show it again or give it
    // another native window.
    QVERIFY(bar->isVisible());
    const WId handle = bar->winId();
    TWindowWatch watch(bar);
    QTest::qWait(50);

    QCOMPARE(changed.count(), 1);
    QVERIFY(bar->isFloating());
    QVERIFY(!bar->BeingDragged());
    QCOMPARE(watch.Hides, 0);
    QCOMPARE(watch.Shows, 0);
    QCOMPARE(watch.NewHandles, 0);
    QCOMPARE(bar->winId(), handle);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->windowTitle(), caption);
    QVERIFY(bar->windowFlags().testFlag(Qt::FramelessWindowHint));
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
