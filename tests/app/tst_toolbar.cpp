// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A toolbar dropped off the main window floats in a window that Qt shows and the toolbar then
// leaves alone: hiding or re-creating that window while the window manager has yet to answer
// Qt's request to map it leaves it withdrawn for good, and the toolbar is lost. A close request
// on that window docks the toolbar back where it was, never hides it.
#include "app/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <utility>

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

// The docked toolbars of an area as rows: "A B|C" is A and B in one row, C in the next.
QString Rows(QMainWindow &window, Qt::ToolBarArea area)
{
    window.layout()->activate();
    QList<QToolBar *> bars;
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        if (!bar->isFloating() && window.toolBarArea(bar) == area)
            bars.append(bar);
    std::sort(bars.begin(), bars.end(), [](const QToolBar *a, const QToolBar *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QString rows;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        if (i > 0)
            rows += bars[i]->y() == bars[i - 1]->y() ? QLatin1Char(' ') : QLatin1Char('|');
        rows += bars[i]->windowTitle();
    }
    return rows;
}
} // namespace

class TestToolbar : public QObject {
    Q_OBJECT

private slots:
    void floatingWindowIsShownOnceAndLeftAlone_data();
    void floatingWindowIsShownOnceAndLeftAlone();
    void closeRequestDocksItBackInItsRow_data();
    void closeRequestDocksItBackInItsRow();
    void schemeBoxBuildsItsListInItsFontWhenItOpens();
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
    // The place check that the drop queued, then what it queued in turn (a round of posted events
    // serves only those posted before it began).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();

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

void TestToolbar::closeRequestDocksItBackInItsRow_data()
{
    QTest::addColumn<QString>("top"); // the toolbars added to each area: "A|B", "A B", ""
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("floated");
    QTest::newRow("first of two rows") << QStringLiteral("A|B") << QString() << QStringLiteral("A");
    QTest::newRow("second of two rows") << QStringLiteral("A|B") << QString() << QStringLiteral("B");
    QTest::newRow("left in a shared row") << QStringLiteral("A B") << QString() << QStringLiteral("A");
    QTest::newRow("right in a shared row") << QStringLiteral("A B") << QString() << QStringLiteral("B");
    QTest::newRow("first of two bottom rows") << QString() << QStringLiteral("A|B") << QStringLiteral("A");
    QTest::newRow("alone at the bottom") << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("B");
}

void TestToolbar::closeRequestDocksItBackInItsRow()
{
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(QString, floated);

    QMainWindow window;
    window.setAnimated(false);
    window.setCentralWidget(new QWidget(&window));
    QMap<QString, TToolbar97 *> bars;
    for (const auto &[area, layout] :
        { std::pair(Qt::TopToolBarArea, top), std::pair(Qt::BottomToolBarArea, bottom) })
        for (qsizetype i = 0; i < layout.size(); ++i) {
            const QChar c = layout[i];
            if (c == QLatin1Char('|'))
                window.addToolBarBreak(area);
            if (!c.isLetter())
                continue;
            auto *bar = new TToolbar97(QString(c), &window);
            bar->addWidget(new QLineEdit(bar));
            window.addToolBar(area, bar);
            bars.insert(QString(c), bar);
        }
    window.setGeometry(100, 100, 600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.layout()->activate();
    QCoreApplication::sendPostedEvents();
    for (TToolbar97 *bar : bars)
        bar->RecordPlace();
    const QString topRows = Rows(window, Qt::TopToolBarArea);
    const QString bottomRows = Rows(window, Qt::BottomToolBarArea);

    TToolbar97 *bar = bars.value(floated);
    QSignalSpy changed(bar, &TToolbar97::DockChanged);
    const QPoint away = window.frameGeometry().bottomRight() + QPoint(120, 140);
    DragBy(bar, away);
    Drop(bar, away);
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(bar->isFloating());

    QVERIFY2(!bar->close(), "the close request was granted");
    QTRY_VERIFY(!bar->isFloating());
    QVERIFY(bar->isVisible());
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(Rows(window, Qt::TopToolBarArea), topRows);
    QCOMPARE(Rows(window, Qt::BottomToolBarArea), bottomRows);
}

void TestToolbar::schemeBoxBuildsItsListInItsFontWhenItOpens()
{
    QWidget window;
    auto *box = new TSchemeBox(&window);
    box->addItems({ QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") });
    QFont font = box->font();
    font.setPointSize(17);
    box->setFont(font);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nothing of the list exists until it opens (its window is a frame of the box's).
    QVERIFY(box->findChildren<QFrame *>().isEmpty());

    const QSignalSpy activated(box, &QComboBox::activated);
    for (const int pointSize : { 17, 11 }) {
        font.setPointSize(pointSize);
        box->setFont(font);
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->font().pointSize(), pointSize);
        QCOMPARE(list->font().family(), box->font().family());
        box->hidePopup();
        QTRY_VERIFY(!list->isVisible());
    }

    // The list opened from the keyboard picks as a combo box does.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F4);
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QTRY_COMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("second"));
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
