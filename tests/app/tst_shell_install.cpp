// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What `cmake --install` puts in place for the desktop: the program, its menu entry, its
// AppStream description and the icon in every size of the hicolor theme.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Installs the build tree once into a temporary prefix and then checks what landed there, reading
// files from the disk without starting the installed program. QtTest calls initTestCase before the
// other slots, and a failure in it keeps them from running against an incomplete prefix. The later
// slots share FPrefix and only read below it, so they do not depend on each other's order. The
// directory goes away with the test object.
class TestShellInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void programAndDesktopFiles();
    void metainfoNamesThisRelease();
    void iconInEverySize_data();
    void iconInEverySize();

private:
    QTemporaryDir FPrefix;
};

void TestShellInstall::initTestCase()
{
    const QString build = qEnvironmentVariable("LUMIWEFT_BUILD_DIR");
    QVERIFY(!build.isEmpty());
    QVERIFY(FPrefix.isValid());
    QProcess install;
    // With standard error merged in, the readAll in the failure message below also shows what
    // cmake reports there.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"),
        { QStringLiteral("--install"), build, QStringLiteral("--prefix"), FPrefix.path() });
    // This is false both when cmake cannot be started and when it runs longer than 60 seconds.
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void TestShellInstall::programAndDesktopFiles()
{
    const QDir prefix(FPrefix.path());
    QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("bin/lumiweft"))));

    const QString desktop
        = prefix.filePath(QStringLiteral("share/applications/org.quillmere.Lumiweft.desktop"));
    QVERIFY(QFile::exists(desktop));
    QSettings entry(desktop, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")).toString(), QStringLiteral("Lumiweft"));
    QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("lumiweft"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("lumiweft"));

    QFile metainfo(prefix.filePath(QStringLiteral("share/metainfo/org.quillmere.Lumiweft.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QByteArray xml = metainfo.readAll();
    QVERIFY(xml.contains("<id>org.quillmere.Lumiweft</id>"));
    QVERIFY(xml.contains("<launchable type=\"desktop-id\">org.quillmere.Lumiweft.desktop</launchable>"));
    QVERIFY(xml.contains("<binary>lumiweft</binary>"));
}

// The latest release the AppStream description lists is the version being built, on its day.
void TestShellInstall::metainfoNamesThisRelease()
{
    QFile metainfo(
        QDir(FPrefix.path()).filePath(QStringLiteral("share/metainfo/org.quillmere.Lumiweft.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QByteArray xml = metainfo.readAll();
    // The space after the name keeps the search from stopping at an enclosing <releases> tag.
    const qsizetype first = xml.indexOf("<release ");
    QVERIFY(first >= 0);
    // The + 1 keeps the closing bracket: a tag from 100 to 139 gives a length of 139 + 1 - 100 =
    // 40.
    const QByteArray latest = xml.mid(first, xml.indexOf('>', first) + 1 - first);
    // The tag is compared as bytes, so the order of the attributes and the spacing count too.
    QCOMPARE(
        latest, QByteArray("<release version=\"" LUMIWEFT_VERSION "\" date=\"" LUMIWEFT_RELEASE_DATE "\">"));
}

void TestShellInstall::iconInEverySize_data()
{
    QTest::addColumn<int>("side");
    for (const int side : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%dx%d", side, side) << side;
}

void TestShellInstall::iconInEverySize()
{
    QFETCH(int, side);
    // One arg call fills both places: 48 gives 48x48.
    const QString file
        = QDir(FPrefix.path())
              .filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/lumiweft.png").arg(side));
    QImage icon;
    QVERIFY2(icon.load(file, "PNG"), qPrintable(file));
    QCOMPARE(icon.size(), QSize(side, side));
    QVERIFY(icon.hasAlphaChannel());
    QVERIFY(qAlpha(icon.pixel(0, 0)) < 32); // the rounded corner is (nearly) transparent
    QCOMPARE(qAlpha(icon.pixel(side / 2, side / 2)), 255);
}

// No GUI application is created, so the test needs no display; QImage works without one.
QTEST_GUILESS_MAIN(TestShellInstall)
#include "tst_shell_install.moc"
