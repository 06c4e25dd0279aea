// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The application's font where the platform gives a generic family: it names the face that is
// drawn, which stays the very face, size and style Qt would have drawn for the generic name.
#include "app/font_config_load.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// Each data row makes one family the application font, notes what QFontInfo resolves it to, calls
// NameDefaultFontsFace and examines the application font that results. That font is shared by the
// whole process, so cleanup puts the platform's font back after each row, a failed one included.
class TestDefaultFont : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QApplication::setFont(FPlatformFont); }
    void namesTheFaceDrawnForAGenericFamily_data();
    void namesTheFaceDrawnForAGenericFamily();

private:
    // Read while the test object is built, after QTEST_MAIN has made the application and before a
    // row replaces the font.
    const QFont FPlatformFont = QApplication::font();
};

void TestDefaultFont::namesTheFaceDrawnForAGenericFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("Sans Serif") << QStringLiteral("Sans Serif") << 9 << false << true;
    QTest::newRow("Serif, bold") << QStringLiteral("Serif") << 11 << true << true;
    QTest::newRow("Monospace") << QStringLiteral("Monospace") << 10 << false << true;
    QTest::newRow("an installed family") << QStringLiteral("Liberation Serif") << 9 << false << false;
    QTest::newRow("a family not installed") << QStringLiteral("MS Sans Serif") << 8 << false << false;
}

void TestDefaultFont::namesTheFaceDrawnForAGenericFamily()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, renamed);
    QFont platform(family, pointSize);
    platform.setBold(bold);
    QApplication::setFont(platform);
    // Must be taken before the call below, which may replace the application font and with it the
    // record of what was drawn.
    const QFontInfo drawn(QApplication::font());

    NameDefaultFontsFace();

    const QFont named = QApplication::font();
    // The last two rows end here: an installed family keeps its name, and so does "MS Sans Serif",
    // although another face is drawn for it.
    if (!renamed) {
        QCOMPARE(named.family(), family);
        return;
    }
    QVERIFY2(named.family() != family, qPrintable(named.family()));
    QVERIFY2(QFontDatabase::families().contains(named.family()), qPrintable(named.family()));
    const QFontInfo now(named);
    QCOMPARE(now.family(), drawn.family());
    QCOMPARE(now.styleName(), drawn.styleName());
    QCOMPARE(now.pixelSize(), drawn.pixelSize());
    QCOMPARE(now.weight(), drawn.weight());
    QCOMPARE(now.style(), drawn.style());
    QCOMPARE(now.fixedPitch(), drawn.fixedPitch());
    // Equal pixel sizes are not enough: a font set in pixels would report a pointSize() of -1.
    QCOMPARE(named.pointSize(), pointSize);
    QCOMPARE(named.bold(), bold);
}

QTEST_MAIN(TestDefaultFont)
#include "tst_default_font.moc"
