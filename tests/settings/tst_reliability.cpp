// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A save cut off at any moment, or stopped by a full disk, leaves the old store or the new one,
// whole. A helper program saves big stores in a loop and is killed at random moments.
#include "generation_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Path of the helper program, built into the test as a string literal.
const QString Saver = QStringLiteral(LUMIWEFT_SETTINGS_SAVER);

#ifdef LUMIWEFT_SANITIZED
// Sanitized code runs slower, so this build kills fewer savers and stores a shorter text.
constexpr int Kills = 12;
constexpr int TextLength = 200000;
#else
constexpr int Kills = 40;
constexpr int TextLength = 1000000;
#endif

// Gives no bytes when the file cannot be opened, so a store that has vanished differs from its old
// content.
QByteArray ReadBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestReliability : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    // Starts from generation 1, then lets the saver write newer ones until it is killed. After
    // each kill the store must hold one whole generation, never an older one than the round before
    // found.
    void killedSaveLeavesOldOrNewStoreWhole()
    {
        const QString folder = FDir.filePath(u"killed"_s);
        const QString name = folder + u"/Lumiweft.ini"_s;
        {
            TRegIniFile store(name);
            WriteGeneration(store, 1, TextLength);
            store.Commit();
        }
        QRandomGenerator random(20261218);
        int last = 1;
        int changes = 0;
        for (int kill = 0; kill < Kills; ++kill) {
            QProcess saver;
            saver.start(Saver, { u"loop"_s, name, QString::number(TextLength) });
            QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
            QTest::qSleep(static_cast<int>(random.bounded(20, 400)));
            saver.kill(); // SIGKILL
            QVERIFY(saver.waitForFinished());
            // A saver that ended by itself was not cut off, and its round would prove nothing; its
            // error output tells why it stopped.
            QVERIFY2(saver.exitStatus() == QProcess::CrashExit, saver.readAllStandardError().constData());

            const TRegIniFile store(name);
            QString problem;
            const int generation = CheckGeneration(store, TextLength, problem);
            QVERIFY2(generation > 0, qPrintable(QStringLiteral("after kill %1: %2").arg(kill).arg(problem)));
            QVERIFY(generation >= last);
            // Counts a round at most once, however many saves it held. With 40 kills more than 10
            // rounds must have moved on, with 12 more than 3.
            changes += generation > last ? 1 : 0;
            last = generation;
        }
        QVERIFY2(changes > Kills / 4, "the saver hardly ever finished a save: the test proves little");
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // Such a copy would mean that some opening, by the saver or by this test, had found the
        // store damaged.
        for (const QString &file : files)
            QVERIFY2(!file.contains(u".unreadable-"), qPrintable(file));
    }

    // The text is longer than the 65536 bytes the saver may write, so the save has to fail. The
    // old bytes must remain, with no half-written file beside them.
    void fullDiskLeavesOldStore()
    {
        const QString name = FDir.filePath(u"full/Lumiweft.ini"_s);
        {
            TRegIniFile store(name);
            WriteGeneration(store, 7, 1000);
            store.Commit();
        }
        const QByteArray old = ReadBytes(name);
        QProcess saver;
        saver.start(Saver, { u"limited"_s, name, QString::number(TextLength), u"65536"_s });
        QVERIFY(saver.waitForFinished());
        const QString output = QString::fromUtf8(saver.readAllStandardOutput()).trimmed();
        QCOMPARE(saver.exitCode(), 3);
        QVERIFY2(output.startsWith(u"Failed to set data for 'SETTINGS': "_s), qPrintable(output));
        QCOMPARE(ReadBytes(name), old);
        const QStringList files = QDir(QFileInfo(name).absolutePath()).entryList(QDir::Files);
        QCOMPARE(files, QStringList { u"Lumiweft.ini"_s });
    }
};

QTEST_GUILESS_MAIN(TestReliability)
#include "tst_reliability.moc"
