// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Typing a text, stepping the blend type on its picture, picking a colour in the dialog and
// copying: after every step the clipboard carries what lumiweft-export gives for the same
// inputs, and its colours are the colours of the characters on screen, character for character.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

class Colouring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedTextIsColouredAsCopied();
    void clickingTheBlendPictureStepsTheBlendType();
    void aColourPickedInTheDialogReachesPreviewAndCopy();
    void cleanupTestCase();

private:
    // Copies, compares with the tool for the current inputs and with the screen.
    void VerifyCopyMatchesToolAndScreen(const QString &step);
    QStringList ToolArguments() const;
    QRect Swatch(QRgb colour, const QImage &screen) const;

    TConfigHome FHome;
    std::unique_ptr<TProgram> FProgram;
    QString FText = QStringLiteral("Hi");
    QRgb FColours[4]
        = { qRgb(0xE0, 0x18, 0x18), qRgb(0x18, 0xC0, 0x18), qRgb(0x18, 0x18, 0xE0), qRgb(0xE0, 0xC0, 0x18) };
    int FBlend = 0;
    QPoint FBlendPicture;
};

namespace {
const QRgb Black = qRgb(0, 0, 0);
}

void Colouring::initTestCase()
{
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // A big bold font, so that the strokes of the letters have fully covered pixels.
    QByteArray ini
        = "[SETTINGS]\nFONTSIZE=28\nFONTBOLD=1\nWIDTH=640\nHEIGHT=260\nTEXT=" + FText.toUtf8() + "\n";
    for (int i = 0; i < 4; ++i)
        ini += "COLOR" + QByteArray::number(i + 1) + "=" + QByteArray::number(TColorOf(FColours[i])) + "\n";
    FHome.WriteIni(ini);
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
}

QStringList Colouring::ToolArguments() const
{
    QStringList arguments { QStringLiteral("--text"), FText, QStringLiteral("--blend"),
        QString::number(FBlend) };
    for (int i = 0; i < 4; ++i)
        arguments += { QStringLiteral("--color%1").arg(i + 1), Hex(FColours[i]) };
    return arguments;
}

void Colouring::VerifyCopyMatchesToolAndScreen(const QString &step)
{
    FProgram->Activate();
    const std::optional<QByteArray> fragment = FProgram->CopyToClipboard();
    QVERIFY2(fragment, "Ctrl+C put nothing on the clipboard");
    QCOMPARE(*fragment, ExportFragment(ToolArguments()));

    QList<QRgb> expected;
    for (QRgb colour : FragmentColours(*fragment))
        if (expected.isEmpty() || expected.last() != colour)
            expected.append(colour);
    const QRect client = FProgram->Main().rect;
    QImage screen;
    QList<QRgb> seen;
    const bool same = WaitUntil(
        [&] {
            screen = Screenshot();
            const QRect band = PreviewBand(screen, client, Black);
            seen = band.isEmpty() ? QList<QRgb>() : ColoursOnScreen(screen, band, Black);
            return seen == expected;
        },
        5000);
    SaveArtifact(screen, QStringLiteral("colouring-") + step, FProgram->Main().Outer());
    QVERIFY2(same,
        qPrintable(QStringLiteral("on screen: %1\ncopied:    %2").arg(Describe(seen), Describe(expected))));
}

QRect Colouring::Swatch(QRgb colour, const QImage &screen) const
{
    const QRect client = FProgram->Main().rect;
    const std::optional<QPoint> centre = FindSolidSquare(screen, colour, client);
    return centre ? QRect(*centre - QPoint(6, 6), QSize(12, 12)) : QRect();
}

void Colouring::typedTextIsColouredAsCopied()
{
    FProgram->Activate();
    Key(QStringLiteral("End shift+Home"));
    FText = QStringLiteral("MWMWM");
    Type(FText);
    VerifyCopyMatchesToolAndScreen(QStringLiteral("typed"));
}

void Colouring::clickingTheBlendPictureStepsTheBlendType()
{
    // The picture sits right of the fourth swatch; with two colours its discs show Color 1 and
    // Color 3.
    const QImage screen = Screenshot();
    const QRect fourth = Swatch(FColours[3], screen);
    QVERIFY2(!fourth.isNull(), "no swatch filled with Color 4");
    const QRect right(fourth.right() + 8, fourth.top() - 12, 72, fourth.height() + 24);
    const QList<QRect> discs
        = FindColumnGroups(screen, right, [&](QRgb p) { return p == FColours[0] || p == FColours[2]; });
    QVERIFY2(!discs.isEmpty(), "no blend picture with discs of Color 1 and Color 3 right of the swatches");
    FBlendPicture = discs.first().center();

    Click(FBlendPicture, 1); // forward: fan-out
    FBlend = 1;
    VerifyCopyMatchesToolAndScreen(QStringLiteral("fan-out"));

    Click(FBlendPicture, 3); // back: two colours
    Click(FBlendPicture, 3); // back, around the end: three colours
    FBlend = 4;
    VerifyCopyMatchesToolAndScreen(QStringLiteral("three-colour"));
}

void Colouring::aColourPickedInTheDialogReachesPreviewAndCopy()
{
    const QImage before = Screenshot();
    const QRect second = Swatch(FColours[1], before);
    QVERIFY2(!second.isNull(), "no swatch filled with Color 2");
    Click(second.center(), 3); // any button opens the dialog
    const std::optional<TWindow> dialog = FProgram->WaitForNewWindow();
    QVERIFY2(dialog && dialog->dialog, "no colour dialog opened");
    SaveArtifact(Screenshot(), QStringLiteral("colouring-dialog"), dialog->Outer());

    const QRgb picked = qRgb(0x30, 0xA0, 0xF0);
    Key(QStringLiteral("alt+h ctrl+a"));
    Type(Hex(picked));
    Key(QStringLiteral("Return"));
    QVERIFY2(WaitUntil([&] { return !DescribeWindow(dialog->id); }), "the colour dialog stayed open");
    FColours[1] = picked;

    QVERIFY2(WaitUntil([&] { return !Swatch(picked, Screenshot()).isNull(); }, 5000),
        "the swatch does not show the picked colour");
    VerifyCopyMatchesToolAndScreen(QStringLiteral("picked"));
}

void Colouring::cleanupTestCase()
{
    if (FProgram && FProgram->Running()) {
        FProgram->Activate();
        Key(QStringLiteral("ctrl+x"));
        QVERIFY2(FProgram->WaitForExit(10000), "Ctrl+X did not end the program");
        QVERIFY2(FProgram->ExitedCleanly(), FProgram->Output().constData());
    }
}

QTEST_GUILESS_MAIN(Colouring)
#include "colouring.moc"
