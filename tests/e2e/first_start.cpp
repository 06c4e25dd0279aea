// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// First start with no settings at all: the welcome text in its gradient on black, the window at
// its design place and size, and Ctrl+C giving what lumiweft-export gives for the same inputs.
#include "tests/support/desktop.h"

#include <QFile>
#include <QTest>

using namespace desktop;

// Starts one program on a configuration home to which no INI is written, then checks it from
// outside through its window geometry, screenshots and clipboard. Qt Test runs the private slots
// in the order they are declared, so all the checks share the instance that initTestCase puts in
// FProgram. The expected copies come from running the export tool with the same text and no colour
// or font arguments, which ties the defaults of the two together.
class FirstStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOpensAtItsDesignPlaceAndSize();
    void welcomeTextShowsInItsGradientOnBlack();
    void copyGivesTheFragmentOfTheTool();
    void cleanupTestCase();

private:
    // Declared before FProgram because members are destroyed in reverse order: the program object
    // goes first, then the configuration home it was built on.
    TConfigHome FHome;
    std::unique_ptr<TProgram> FProgram;
};

namespace {
const QString WelcomeText = QStringLiteral("Welcome to the Lumiweft.");
const QRgb Black = qRgb(0, 0, 0);
} // namespace

void FirstStart::initTestCase()
{
    // A skip here keeps the test slots from running and leaves FProgram null, which
    // cleanupTestCase has to allow for.
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
}

void FirstStart::windowOpensAtItsDesignPlaceAndSize()
{
    const TWindow window = FProgram->Main();
    QCOMPARE(window.Outer(), QRect(206, 213, 512, 152));
    // Opening the store at start creates its folder and file.
    QVERIFY2(QFile::exists(FHome.IniPath()), qPrintable(FHome.IniPath()));
}

void FirstStart::welcomeTextShowsInItsGradientOnBlack()
{
    const TWindow window = FProgram->Main();
    QImage screen;
    QRect band, ink;
    // The lambda writes to the outer variables, so after the wait screen, band and ink all belong
    // to the same last screenshot and can be measured together.
    const bool drawn = WaitUntil([&] {
        screen = Screenshot();
        band = PreviewBand(screen, window.rect, Black);
        ink = band.isEmpty() ? QRect() : InkBounds(screen, band, Black);
        return ink.width() > 60;
    });
    // Saved before the check, so that a failure leaves its picture behind too.
    SaveArtifact(screen, QStringLiteral("first-start"), window.Outer());
    QVERIFY2(drawn, "no text on a black preview");

    // Lime to blue over black: no red anywhere, green fading into blue from left to right.
    QList<double> greenShare; // per column of ink, of the brightest pixel
    for (int x = ink.left(); x <= ink.right(); ++x) {
        QRgb brightest = Black;
        for (int y = ink.top(); y <= ink.bottom(); ++y) {
            const QRgb pixel = screen.pixel(x, y);
            QVERIFY2(qRed(pixel) <= 16,
                qPrintable(QStringLiteral("red in %1 at %2,%3").arg(Hex(pixel)).arg(x).arg(y)));
            // Glyph edges are blended with the black behind them, so the brightest pixel of a
            // column is the one nearest to the pure gradient colour.
            if (qGreen(pixel) + qBlue(pixel) > qGreen(brightest) + qBlue(brightest))
                brightest = pixel;
        }
        // Gaps between letters and faint columns are left out, which also rules out a division by
        // zero. A brightest pixel of green 150 and blue 50 gives a share of 0.75.
        if (qGreen(brightest) + qBlue(brightest) >= 96)
            greenShare.append(double(qGreen(brightest)) / (qGreen(brightest) + qBlue(brightest)));
    }
    QVERIFY(greenShare.size() >= 40);
    // Rounded down: 43 columns give quarters of 10, and the last 3 columns go unused. The minimum
    // of 40 above keeps the divisor from being zero.
    const qsizetype quarter = greenShare.size() / 4;
    QList<double> means;
    for (int part = 0; part < 4; ++part) {
        double sum = 0;
        for (qsizetype i = part * quarter; i < (part + 1) * quarter; ++i)
            sum += greenShare[i];
        means.append(sum / double(quarter));
    }
    QVERIFY2(means[0] > 0.75 && means[3] < 0.25 && means[0] > means[1] && means[1] > means[2]
            && means[2] > means[3],
        qPrintable(QStringLiteral("green share by quarter: %1 %2 %3 %4")
                       .arg(means[0])
                       .arg(means[1])
                       .arg(means[2])
                       .arg(means[3])));

    // Centred horizontally in the client area.
    QVERIFY2(qAbs(ink.center().x() - window.rect.center().x()) <= 6,
        qPrintable(QStringLiteral("ink %1..%2 in a client area %3..%4")
                       .arg(ink.left())
                       .arg(ink.right())
                       .arg(window.rect.left())
                       .arg(window.rect.right())));
}

void FirstStart::copyGivesTheFragmentOfTheTool()
{
    FProgram->Activate();
    const std::optional<QByteArray> text = FProgram->CopyToClipboard();
    QVERIFY2(text, "Ctrl+C put nothing on the clipboard");
    const QByteArray fragment = ExportFragment({ QStringLiteral("--text"), WelcomeText });
    QCOMPARE(*text, fragment);
    // With "(none)" standing in for an absent target, a missing format fails as a readable
    // comparison.
    QCOMPARE(Clipboard(QStringLiteral("HTML Format")).value_or("(none)"),
        ExportFragment({ QStringLiteral("--text"), WelcomeText, QStringLiteral("--document") }));
    QCOMPARE(
        Clipboard(QStringLiteral("text/html")).value_or("(none)"), "<meta charset=\"utf-8\">" + fragment);

    // Nothing else is offered but what X11 and Qt derive themselves.
    const QStringList allowed { QStringLiteral("text/plain"), QStringLiteral("HTML Format"),
        QStringLiteral("text/html"), QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
        QStringLiteral("TEXT"), QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"),
        QStringLiteral("TIMESTAMP"), QStringLiteral("SAVE_TARGETS"),
        QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("COMPOUND_TEXT") };
    // Checks one direction only: a name in the list may be absent, but a target outside it fails.
    for (const QString &target : ClipboardTargets())
        QVERIFY2(
            allowed.contains(target), qPrintable(QStringLiteral("unexpected clipboard target ") + target));
}

void FirstStart::cleanupTestCase()
{
    // Quitting by key also tests the shortcut and the exit status; a program that has already
    // ended is left alone.
    if (FProgram && FProgram->Running()) {
        FProgram->Activate();
        Key(QStringLiteral("ctrl+x"));
        QVERIFY2(FProgram->WaitForExit(10000), "Ctrl+X did not end the program");
        QVERIFY2(FProgram->ExitedCleanly(), FProgram->Output().constData());
    }
}

QTEST_GUILESS_MAIN(FirstStart)
#include "first_start.moc"
