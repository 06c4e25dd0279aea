// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A settings file the program cannot read: the program still starts, says so in its error box,
// and the file as it was is kept aside, also after a save has written a new one.
#include "tests/support/desktop.h"

#include <QFile>
#include <QTest>

using namespace desktop;

// Writes a damaged settings file into a configuration folder of its own, starts the real program
// on it and works it through the desktop with keys, clicks and screenshots. Each data row goes the
// same way: the error box appears, the boxes are answered, the main window opens, a save is
// confirmed and the program is closed. The original bytes are looked for twice, before any box is
// answered and again after the save. The steps depend on each other, so the first failed check
// ends the row.
class BrokenSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsSaysSoAndKeepsTheFileAside_data();
    void startsSaysSoAndKeepsTheFileAside();
};

void BrokenSettings::initTestCase()
{
    // A skip here skips every test of the class, not just this function.
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
}

void BrokenSettings::startsSaysSoAndKeepsTheFileAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("shot"); // the screenshot's name
    // Each row has a readable TEXT, which must survive into the saved file.
    QTest::newRow("damaged: a stray line and a section never closed")
        << QByteArray("[SETTINGS]\nTEXT=Kept text\nthis line is not a setting\n[SCHEMES\n0=1 2 3 4 0 A\n")
        << QStringLiteral("damaged");
    QTest::newRow("a value that is a list, not a string")
        << QByteArray("[SETTINGS]\nTEXT=Kept text\nCOLOR1=1, 2, 3\n") << QStringLiteral("list-value");
    // Four fields, where the scheme in the first row has six.
    QTest::newRow("a scheme whose fields do not convert")
        << QByteArray("[SETTINGS]\nTEXT=Kept text\n[SCHEMES]\n0=1 2 3 4\n") << QStringLiteral("bad-scheme");
}

void BrokenSettings::startsSaysSoAndKeepsTheFileAside()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, shot);
    TConfigHome home;
    home.WriteIni(contents);
    // Looks for the copy by its bytes, so its name does not matter. Lumiweft.ini is left out,
    // since the file itself is no copy, and the folder is listed afresh on each call.
    auto keptSomewhere = [&] {
        for (const QString &name : home.FilesInFolder()) {
            QFile file(home.Folder() + QLatin1Char('/') + name);
            if (name != QStringLiteral("Lumiweft.ini") && file.open(QIODevice::ReadOnly)
                && file.readAll() == contents)
                return true;
        }
        return false;
    };

    TProgram program(home);
    QString why;
    // Launch does not wait for the main window, which opens only after the error box is answered.
    QVERIFY2(program.Launch(&why), qPrintable(why));
    // The error box comes first, with the application's title as its caption.
    const std::optional<TWindow> box = program.WaitForDialog({}, 15000);
    QVERIFY2(box, "no error box");
    QVERIFY2(box->dialog, qPrintable(box->name));
    QVERIFY2(box->name.startsWith(QStringLiteral("Lumiweft")), qPrintable(box->name));
    SaveArtifact(Screenshot(), QStringLiteral("broken-settings-") + shot, box->Outer());
    // At this point the file may still be in place or already be set aside; after the save only a
    // copy will do.
    QVERIFY2(home.ReadIni() == contents || keptSomewhere(), "the unreadable file is gone");

    // Every box the start shows is answered with OK, then the window opens.
    QStringList answered;
    // Boxes can come one after another, so each poll answers the new ones and then waits just 200
    // ms for the main window before looking again. Remembering the ids keeps a box that is slow to
    // close from getting a second Return, which could land in another window.
    QVERIFY2(WaitUntil(
                 [&] {
                     for (const TWindow &window : program.Windows())
                         if (window.dialog && !answered.contains(window.id)) {
                             // The key goes to whichever window is active, so the box has to be
                             // active before Return is sent.
                             RunTool(QStringLiteral("xdotool"),
                                 { QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id },
                                 {}, 5000);
                             Key(QStringLiteral("Return"));
                             answered << window.id;
                         }
                     QString ignored;
                     return program.WaitForMainWindow(&ignored, 200);
                 },
                 20000),
        "the main window did not open after the error box");

    // A save writes a good store; the broken file stays aside.
    QString barWhy;
    // The save button is found in the picture of the window, so the main window must be open and
    // visible by now.
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), program.Main().rect, &barWhy);
    QVERIFY2(bar, qPrintable(barWhy));
    Click(bar->save);
    const std::optional<TWindow> confirm = program.WaitForDialog({}, 5000);
    QVERIFY2(confirm && confirm->name.startsWith(QStringLiteral("Confirm Action")),
        "no confirmation before the save");
    Key(QStringLiteral("Return"));
    // No row's contents hold LINK, so its appearance proves that the program has written the file.
    // The write follows the key press with some delay, hence the wait.
    QVERIFY2(
        WaitUntil([&] { return home.Value(QStringLiteral("SETTINGS"), QStringLiteral("LINK")).has_value(); }),
        "nothing was saved");
    QCOMPARE(home.Value(QStringLiteral("SETTINGS"), QStringLiteral("TEXT")).value_or(QString()),
        QStringLiteral("Kept text"));
    // The save has replaced Lumiweft.ini, so the original bytes must now be in another file.
    QVERIFY2(keptSomewhere(),
        qPrintable(QStringLiteral("no copy of the broken file in ") + home.FilesInFolder().join(u' ')));

    program.Activate();
    Key(QStringLiteral("ctrl+x"));
    QVERIFY2(program.WaitForExit(10000), "Ctrl+X did not end the program");
    // Asked only after the exit has been seen; the program's output serves as the failure message.
    QVERIFY2(program.ExitedCleanly(), program.Output().constData());
}

QTEST_GUILESS_MAIN(BrokenSettings)
#include "broken_settings.moc"
