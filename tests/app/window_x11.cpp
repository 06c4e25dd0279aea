// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program's window on a real X server with a window manager, driven and read from outside:
// it opens titled "Lumiweft" at its design place and size, the window manager cannot shrink it
// below the minimum, every way of closing it passes through the close handler (which saves
// when "Save Settings on Exit" is on), and a saved placement comes back exactly.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

namespace {
const QRect DesignFrame(206, 213, 512, 152);

QString Stored(const TConfigHome &home, const char *name)
{
    return home.Value(QStringLiteral("SETTINGS"), QLatin1String(name)).value_or(QString());
}

void Xdotool(const QStringList &arguments)
{
    RunTool(QStringLiteral("xdotool"), arguments);
}

// A double click on the middle of the main window's title bar (maximizes or restores it).
void DoubleClickTitleBar(const TWindow &window)
{
    const QRect outer = window.Outer();
    Xdotool({ QStringLiteral("mousemove"), QString::number(outer.center().x()),
        QString::number(outer.top() + window.frame.top() / 2), QStringLiteral("click"),
        QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
        QStringLiteral("1") });
}
} // namespace

class TestWindowX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = MissingPrerequisite();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void opensAtItsDesignPlaceAndSize();
    void windowManagerKeepsTheSizeLimits();
    void everyWayOfClosingReachesTheCloseHandler_data();
    void everyWayOfClosingReachesTheCloseHandler();
    void savedPlacementComesBackExactly();
    void aboutBoxOpensAtItsPlaceAndOnlyOkClosesIt();
};

void TestWindowX11::opensAtItsDesignPlaceAndSize()
{
    TConfigHome home;
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    QCOMPARE(program.Main().name, QStringLiteral("Lumiweft"));
    QVERIFY2(program.WaitUntilReady(DesignFrame, &why), qPrintable(why));
    SaveArtifact(Screenshot(), QStringLiteral("window"));
}

void TestWindowX11::windowManagerKeepsTheSizeLimits()
{
    TConfigHome home;
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    QVERIFY2(program.WaitUntilReady(DesignFrame, &why), qPrintable(why));
    const QString window = program.MainId();
    // Asks for a size, then for a move: the window manager handles the requests in turn, so once
    // the window stands at the new place the size request has had its answer.
    auto resize = [&](int width, int height, const QPoint &then) {
        Xdotool({ QStringLiteral("windowsize"), window, QString::number(width), QString::number(height) });
        Xdotool(
            { QStringLiteral("windowmove"), window, QString::number(then.x()), QString::number(then.y()) });
        return WaitUntil([&] { return program.Main().rect.topLeft() == then; }, 5000 * Slowdown);
    };

    QVERIFY(resize(100, 50, QPoint(300, 320)));
    QCOMPARE(program.Main().Outer().size(), DesignFrame.size());

    QVERIFY(resize(700, 300, QPoint(200, 220)));
    QVERIFY(WaitUntil([&] { return program.Main().Outer().width() > 512; }, 3000 * Slowdown));

    QVERIFY(resize(3000, 3000, QPoint(10, 20)));
    const QRect frame = program.Main().Outer();
    QVERIFY2(frame.width() <= 1280 && frame.height() <= 1024,
        qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

void TestWindowX11::everyWayOfClosingReachesTheCloseHandler_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+F4") << QStringLiteral("alt+F4");
    QTest::newRow("Ctrl+X from the text box") << QStringLiteral("ctrl+x");
    QTest::newRow("the close box") << QStringLiteral("close box");
}

void TestWindowX11::everyWayOfClosingReachesTheCloseHandler()
{
    QFETCH(QString, way);
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nSAVEONEXIT=1\nTEXT=closing\n");
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    // The window manager closes the active window, and a key sent while the window still moves
    // into its place may go elsewhere: keys wait for the design frame and the focus.
    QVERIFY2(program.WaitUntilReady(DesignFrame, &why), qPrintable(why));
    QVERIFY(Stored(home, "WIDTH").isEmpty());

    if (way == QLatin1String("close box")) {
        // The close button sits at the right end of the title bar.
        const TWindow main = program.Main();
        Xdotool({ QStringLiteral("mousemove"), QString::number(main.Outer().right() - main.frame.right() - 8),
            QString::number(main.Outer().top() + main.frame.top() / 2), QStringLiteral("click"),
            QStringLiteral("1") });
    } else {
        Xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), way });
    }
    QVERIFY2(program.WaitForEnd(way, &why), qPrintable(why));
    // The close handler saved, as "Save Settings on Exit" asks.
    QCOMPARE(Stored(home, "WIDTH"), QStringLiteral("512"));
    QCOMPARE(Stored(home, "TEXT"), QStringLiteral("closing"));
}

void TestWindowX11::savedPlacementComesBackExactly()
{
    const QRect placement(40, 60, 600, 260);
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nSAVEONEXIT=1\nLEFT=40\nTOP=60\nWIDTH=600\nHEIGHT=260\n");
    for (int start = 0; start < 2; ++start) {
        TProgram program(home);
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        QVERIFY2(program.WaitUntilReady(placement, &why), qPrintable(why));
        if (start == 1) {
            // Maximized and restored by a double click on the title bar: back where it was.
            DoubleClickTitleBar(program.Main());
            QVERIFY(WaitUntil([&] { return program.Main().Outer().width() > 1200; }, 5000 * Slowdown));
            DoubleClickTitleBar(program.Main());
            QVERIFY2(program.WaitUntilReady(placement, &why), qPrintable(why));
        }
        Xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+x") });
        QVERIFY2(program.WaitForEnd(QStringLiteral("Ctrl+X"), &why), qPrintable(why));
        QCOMPARE(Stored(home, "LEFT"), QStringLiteral("40"));
        QCOMPARE(Stored(home, "TOP"), QStringLiteral("60"));
        QCOMPARE(Stored(home, "WIDTH"), QStringLiteral("600"));
        QCOMPARE(Stored(home, "HEIGHT"), QStringLiteral("260"));
    }
}

void TestWindowX11::aboutBoxOpensAtItsPlaceAndOnlyOkClosesIt()
{
    TConfigHome home;
    home.WriteIni("[SETTINGS]\nLEFT=700\nTOP=600\n");
    TProgram program(home);
    QString why;
    QVERIFY2(program.Start(&why), qPrintable(why));
    QVERIFY2(program.WaitUntilReady(QRect(700, 600, 512, 152), &why), qPrintable(why));
    Xdotool({ QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a") });

    const std::optional<TWindow> about = program.WaitForNewWindow({}, 5000 * Slowdown);
    QVERIFY2(about, "no About box");
    QCOMPARE(about->name, QStringLiteral("About"));
    // At its design place on the screen, whatever the place of the main window; client 295 x 214.
    auto aboutFrame = [&] {
        const TWindow now = DescribeWindow(about->id).value_or(TWindow {});
        return QRect(now.Outer().topLeft(), now.rect.size());
    };
    QVERIFY(WaitUntil([&] { return aboutFrame() == QRect(300, 174, 295, 214); }, 3000 * Slowdown));

    Xdotool({ QStringLiteral("key"), QStringLiteral("--window"), about->id, QStringLiteral("Escape") });
    // Escape is not OK: the box is still there once the program has had the key.
    QTest::qWait(300 * Slowdown);
    QVERIFY2(DescribeWindow(about->id), "Escape closed the About box");
    Xdotool({ QStringLiteral("key"), QStringLiteral("--window"), about->id, QStringLiteral("Return") });
    QVERIFY(WaitUntil([&] { return !DescribeWindow(about->id); }, 3000 * Slowdown));
}

QTEST_GUILESS_MAIN(TestWindowX11)
#include "window_x11.moc"
