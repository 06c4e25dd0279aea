// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program on a screen scaled to 200 % (QT_SCALE_FACTOR=2), on a real X server: the preview
// is composed at the screen's resolution (the edges of the glyphs are not blocks of 2 x 2 equal
// pixels), its characters show the colours that Ctrl+C copies, and the line stands where it
// stands at 100 %, in logical pixels.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

namespace {
const QRgb Black = qRgb(0, 0, 0);
const QRgb Colours[4]
    = { qRgb(0xE0, 0x18, 0x18), qRgb(0x18, 0xC0, 0x18), qRgb(0x18, 0x18, 0xE0), qRgb(0xE0, 0xC0, 0x18) };

QByteArray Settings()
{
    // At the left edge, so that the window fits on the 1280 pixels of the screen at 200 %.
    QByteArray ini = "[SETTINGS]\nLEFT=10\nTOP=10\nFONTSIZE=28\nFONTBOLD=1\nTEXT=Lumiweft\n";
    for (int i = 0; i < 4; ++i)
        ini += "COLOR" + QByteArray::number(i + 1) + "=" + QByteArray::number(TColorOf(Colours[i])) + "\n";
    return ini;
}

struct TShown {
    QImage Screen;
    QRect Client; // the main window's area on the screen, in device pixels
    QRect Band; // the preview's band between the docks, relative to the client area
    QRect Ink; // the preview's ink, relative to the client area
    QList<QRgb> Colours; // on screen, left to right
    QList<QRgb> Copied; // of the copied fragment, repeats of one colour counted once
};

// Starts the program with the scale factor, copies, and reads the screen.
bool Show(const QByteArray &scale, TShown &shown, QString *why)
{
    TConfigHome home;
    home.WriteIni(Settings());
    TProgram program(home, { QStringLiteral("QT_SCALE_FACTOR=") + QString::fromLatin1(scale) });
    if (!program.Start(why))
        return false;
    program.Activate();
    const std::optional<QByteArray> fragment = program.CopyToClipboard();
    if (!fragment) {
        *why = program.WithOutput(QStringLiteral("Ctrl+C put nothing on the clipboard"));
        return false;
    }
    for (QRgb colour : FragmentColours(*fragment))
        if (shown.Copied.isEmpty() || shown.Copied.last() != colour)
            shown.Copied.append(colour);
    shown.Client = program.Main().rect;
    WaitUntil(
        [&] {
            shown.Screen = Screenshot();
            const QRect band = PreviewBand(shown.Screen, shown.Client, Black);
            shown.Colours = band.isEmpty() ? QList<QRgb>() : ColoursOnScreen(shown.Screen, band, Black);
            shown.Band = band.translated(-shown.Client.topLeft());
            if (!band.isEmpty())
                shown.Ink = InkBounds(shown.Screen, band, Black).translated(-shown.Client.topLeft());
            return shown.Colours == shown.Copied;
        },
        5000);
    SaveArtifact(
        shown.Screen, QStringLiteral("window-scale-") + QString::fromLatin1(scale), program.Main().Outer());
    return true;
}
} // namespace

class TestScaledX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = MissingPrerequisite();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void previewIsSharpAtTwiceTheScale()
    {
        QString why;
        TShown plain, scaled;
        QVERIFY2(Show("1", plain, &why), qPrintable(why));
        QVERIFY2(Show("2", scaled, &why), qPrintable(why));
        QCOMPARE(scaled.Client.width(), plain.Client.width() * 2);

        // The colours of the characters are those copied, at either scale.
        QCOMPARE(plain.Colours, plain.Copied);
        QCOMPARE(scaled.Colours, scaled.Copied);

        // The line stands where the rules put it at 100 %, in logical pixels: centred in the
        // client area's width, and in the band between the docks (whose heights differ a little
        // at 200 %, as the toolbars' own fonts round differently).
        const auto offsets = [](const TShown &shown, int scale) {
            const QRect &ink = shown.Ink;
            const QRect &band = shown.Band;
            return QPointF((ink.left() + ink.right() + 1) / 2.0 / scale,
                       (ink.top() + ink.bottom() + 1) / 2.0 / scale)
                - QPointF(shown.Client.width() / 2.0 / scale, (band.top() + band.bottom() + 1) / 2.0 / scale);
        };
        const QPointF plainOffset = offsets(plain, 1);
        const QPointF scaledOffset = offsets(scaled, 2);
        QVERIFY2(std::abs(plainOffset.x() - scaledOffset.x()) <= 1
                && std::abs(plainOffset.y() - scaledOffset.y()) <= 1,
            qPrintable(
                QStringLiteral("the ink's centre lies %1, %2 from the band's at 100 %, %3, %4 at 200 %")
                    .arg(plainOffset.x())
                    .arg(plainOffset.y())
                    .arg(scaledOffset.x())
                    .arg(scaledOffset.y())));
        QVERIFY(std::abs(scaled.Ink.width() / 2.0 - plain.Ink.width()) <= 2);
        QVERIFY(std::abs(scaled.Ink.height() / 2.0 - plain.Ink.height()) <= 2);

        // Not stretched: blocks of 2 x 2 device pixels on the logical grid whose pixels differ
        // in a way that no stretched pixel can give (more than two colours, or two split along
        // no line).
        const QImage &s = scaled.Screen;
        const QRect ink = scaled.Ink.translated(scaled.Client.topLeft());
        const int x0 = scaled.Client.left() + ((ink.left() - scaled.Client.left()) & ~1);
        const int y0 = scaled.Client.top() + ((ink.top() - scaled.Client.top()) & ~1);
        int fine = 0;
        for (int y = y0; y + 1 <= ink.bottom(); y += 2)
            for (int x = x0; x + 1 <= ink.right(); x += 2)
                fine += s.pixel(x, y) != s.pixel(x + 1, y) || s.pixel(x, y) != s.pixel(x, y + 1)
                    || s.pixel(x, y) != s.pixel(x + 1, y + 1);
        QVERIFY2(fine > 50, qPrintable(QStringLiteral("%1 blocks of 2 x 2 show detail").arg(fine)));
    }
};

QTEST_MAIN(TestScaledX11)
#include "scaled_x11.moc"
