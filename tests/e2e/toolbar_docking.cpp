// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Dragging the "Settings" toolbar by its handle: off the window it floats in a window of its
// own titled "Settings", and dropped on the bottom edge it docks there; each time the preview
// moves at once to the centre of the new band between the docks.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

class ToolbarDocking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void floatingTheSettingsToolbar();
    void dockingItAtTheBottom();
    void cleanupTestCase();

private:
    struct TPicture {
        QRect band; // the preview between the docks
        QRect ink; // the text in it
    };
    bool Picture(TPicture *picture, const QString &artifact);
    // The text moved with the centre of the band, to the pixel (each term is halved apart).
    static void VerifyRecentred(const TPicture &before, const TPicture &after);

    TConfigHome FHome;
    std::unique_ptr<TProgram> FProgram;
    TPicture FDocked, FFloating;
    QString FFloatingId;
};

namespace {
const QRgb Black = qRgb(0, 0, 0);
}

void ToolbarDocking::initTestCase()
{
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    FHome.WriteIni("[SETTINGS]\nFONTSIZE=28\nFONTBOLD=1\nWIDTH=640\nHEIGHT=300\nTEXT=MWMW\n");
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
    QVERIFY2(Picture(&FDocked, QStringLiteral("toolbar-docked-top")), "no text in the preview");
}

bool ToolbarDocking::Picture(TPicture *picture, const QString &artifact)
{
    const TWindow window = FProgram->Main();
    QImage screen;
    const bool drawn = WaitUntil([&] {
        screen = Screenshot();
        picture->band = PreviewBand(screen, window.rect, Black);
        picture->ink = picture->band.isEmpty() ? QRect() : InkBounds(screen, picture->band, Black);
        return !picture->ink.isEmpty();
    });
    SaveArtifact(screen, artifact, window.Outer().adjusted(-2, -2, 2, 2));
    return drawn;
}

void ToolbarDocking::VerifyRecentred(const TPicture &before, const TPicture &after)
{
    const int bandShift
        = (after.band.top() + after.band.bottom() - before.band.top() - before.band.bottom()) / 2;
    const int inkShift = after.ink.top() - before.ink.top();
    QVERIFY2(qAbs(inkShift - bandShift) <= 1,
        qPrintable(QStringLiteral("band %1..%2 -> %3..%4, text top %5 -> %6")
                       .arg(before.band.top())
                       .arg(before.band.bottom())
                       .arg(after.band.top())
                       .arg(after.band.bottom())
                       .arg(before.ink.top())
                       .arg(after.ink.top())));
    QCOMPARE(after.ink.left(), before.ink.left());
}

void ToolbarDocking::floatingTheSettingsToolbar()
{
    QString why;
    const TWindow window = FProgram->Main();
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), window.rect, &why);
    QVERIFY2(bar, qPrintable(why));
    // Off the window, down and to the right of it.
    const QPoint away = window.rect.bottomRight() + QPoint(120, 140);
    Drag(bar->handle, { bar->handle + QPoint(30, 40), away });
    const std::optional<TWindow> floating = FProgram->WaitForNewWindow({}, 5000);
    if (!floating) {
        SaveArtifact(Screenshot(), QStringLiteral("toolbar-not-floating"));
        // Tell a toolbar that went nowhere from one whose window exists but is never shown.
        const TToolResult all = RunTool(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--pid"), QString::number(FProgram->Pid()),
                QStringLiteral("--name"), QStringLiteral("^Settings") });
        QVERIFY2(all.out.trimmed().isEmpty(),
            "the toolbar floats in a window that is never shown (unmapped): the Settings toolbar is lost");
    }
    QVERIFY2(floating, "the toolbar does not float in a window of its own");
    // Its title is the toolbar's caption alone, with no program name appended.
    QCOMPARE(floating->name, QStringLiteral("Settings"));
    FFloatingId = floating->id;

    QVERIFY2(Picture(&FFloating, QStringLiteral("toolbar-floating")), "no text in the preview");
    QVERIFY2(FFloating.band.top() < FDocked.band.top(), "the top dock did not get shorter");
    QCOMPARE(FFloating.band.bottom(), FDocked.band.bottom());
    VerifyRecentred(FDocked, FFloating);
}

void ToolbarDocking::dockingItAtTheBottom()
{
    const std::optional<TWindow> floating = DescribeWindow(FFloatingId);
    QVERIFY(floating);
    const TWindow window = FProgram->Main();
    // The floating toolbar keeps its handle at its left end.
    const QPoint handle(floating->rect.left() + 5, floating->rect.center().y());
    const QPoint bottomEdge(window.rect.center().x(), window.rect.bottom() - 4);
    Drag(handle, { bottomEdge + QPoint(0, -40), bottomEdge });
    QVERIFY2(WaitUntil([&] { return !DescribeWindow(FFloatingId); }, 5000), "the toolbar still floats");

    TPicture docked;
    QVERIFY2(Picture(&docked, QStringLiteral("toolbar-docked-bottom")), "no text in the preview");
    QCOMPARE(docked.band.top(), FFloating.band.top());
    QVERIFY2(docked.band.bottom() < FFloating.band.bottom(), "no toolbar in the bottom dock");
    VerifyRecentred(FFloating, docked);
}

void ToolbarDocking::cleanupTestCase()
{
    if (FProgram && FProgram->Running()) {
        FProgram->Activate();
        Key(QStringLiteral("ctrl+x"));
        QVERIFY2(FProgram->WaitForExit(10000), "Ctrl+X did not end the program");
        QVERIFY2(FProgram->ExitedCleanly(), FProgram->Output().constData());
    }
}

QTEST_GUILESS_MAIN(ToolbarDocking)
#include "toolbar_docking.moc"
