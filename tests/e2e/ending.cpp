// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// However a run ends (a signal of the session, a kill), it leaves nothing in the temporary
// folder; SIGTERM, SIGINT and SIGHUP end it as closing the window does, saving only when "Save
// Settings on Exit" is on. Each run gets a temporary folder of its own (TMPDIR) to look into.
#include "tests/support/desktop.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace desktop;

namespace {

QStringList EverythingIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Starts the program with every file it writes limited to `limit` bytes (0: no limit), as on a
// full disk or a small quota; the limit holds for the program alone.
bool StartLimited(TProgram &program, rlim_t limit, QString *why)
{
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    if (limit) {
        std::signal(SIGXFSZ, SIG_IGN); // for this test, while the limit is its own too
        const rlimit low { limit, old.rlim_max };
        setrlimit(RLIMIT_FSIZE, &low);
    }
    const bool launched = program.Launch(why);
    if (limit) {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    return launched && program.WaitForMainWindow(why);
}

} // namespace

class Ending : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void signalEndsTheRunAsACloseDoes_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("saveOnExit");
        QTest::addColumn<bool>("aboutBoxOpen");
        QTest::addColumn<int>("fileSizeLimit");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << false << 0;
        QTest::newRow("SIGINT") << int(SIGINT) << false << false << 0;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << false << 0;
        QTest::newRow("SIGTERM, Save Settings on Exit on") << int(SIGTERM) << true << false << 0;
        QTest::newRow("SIGHUP, Save Settings on Exit on") << int(SIGHUP) << true << false << 0;
        QTest::newRow("SIGTERM while the About box is open") << int(SIGTERM) << false << true << 0;
        QTest::newRow("SIGTERM after a start under a file-size limit")
            << int(SIGTERM) << false << false << 16;
    }
    void signalEndsTheRunAsACloseDoes()
    {
        QFETCH(int, signal);
        QFETCH(bool, saveOnExit);
        QFETCH(bool, aboutBoxOpen);
        QFETCH(int, fileSizeLimit);
        const TConfigHome home;
        const QTemporaryDir tmp;
        const QByteArray before = QByteArray("[SETTINGS]\nNOSHOW=1\nSAVEONEXIT=") + (saveOnExit ? "1" : "0")
            + "\nTEXT=as it was before\nCOLOR1=255\n[SCHEMES]\n0=1 2 3 4 0 one\n";
        home.WriteIni(before);

        TProgram program(home, { QStringLiteral("TMPDIR=") + tmp.path() });
        QString why;
        QVERIFY2(StartLimited(program, static_cast<rlim_t>(fileSizeLimit), &why), qPrintable(why));
        if (aboutBoxOpen) {
            program.Activate();
            Key(QStringLiteral("ctrl+a"));
            QVERIFY2(program.WaitForDialog({ program.MainId() }).has_value(), "no About box");
        }
        QVERIFY(::kill(static_cast<pid_t>(program.Pid()), signal) == 0);
        QVERIFY2(program.WaitForExit(20000), "the program went on running");
        QVERIFY2(program.ExitedCleanly(), program.Output().constData());
        QCOMPARE(EverythingIn(tmp.path()), QStringList());
        if (saveOnExit) {
            QCOMPARE(home.Keys(QStringLiteral("SETTINGS")).size(), 20);
            QCOMPARE(home.Value(QStringLiteral("SETTINGS"), QStringLiteral("TEXT")).value_or(QString()),
                QStringLiteral("as it was before"));
            QCOMPARE(home.Value(QStringLiteral("SCHEMES"), QStringLiteral("0")).value_or(QString()),
                QStringLiteral("1 2 3 4 0 one"));
        } else {
            QCOMPARE(home.ReadIni(), before); // no save
        }
        QCOMPARE(home.FilesInFolder(), QStringList { QStringLiteral("Lumiweft.ini") });
    }

    void hangUpIgnoredAtStartStaysIgnored()
    {
        // Started as nohup starts it: SIGHUP leaves it running, SIGTERM still ends it.
        const TConfigHome home;
        TProgram program(home);
        std::signal(SIGHUP, SIG_IGN); // inherited by the program, as nohup passes it on
        QString why;
        const bool launched = program.Launch(&why);
        std::signal(SIGHUP, SIG_DFL);
        QVERIFY2(launched && program.WaitForMainWindow(&why), qPrintable(why));
        QVERIFY(::kill(static_cast<pid_t>(program.Pid()), SIGHUP) == 0);
        QVERIFY2(!program.WaitForExit(1500), "SIGHUP ended a program started with it ignored");
        QVERIFY(::kill(static_cast<pid_t>(program.Pid()), SIGTERM) == 0);
        QVERIFY(program.WaitForExit(20000));
        QVERIFY2(program.ExitedCleanly(), program.Output().constData());
    }

    void killLeavesNothingBehind()
    {
        // A kill cannot be caught: nothing may be in the temporary folder while the program runs.
        const TConfigHome home;
        const QTemporaryDir tmp;
        TProgram program(home, { QStringLiteral("TMPDIR=") + tmp.path() });
        QString why;
        QVERIFY2(program.Start(&why), qPrintable(why));
        program.Activate();
        Key(QStringLiteral("ctrl+a")); // the About box and its pictures
        QVERIFY(program.WaitForDialog({ program.MainId() }).has_value());
        QVERIFY(::kill(static_cast<pid_t>(program.Pid()), SIGKILL) == 0);
        QVERIFY(program.WaitForExit(10000));
        QCOMPARE(EverythingIn(tmp.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(Ending)
#include "ending.moc"
