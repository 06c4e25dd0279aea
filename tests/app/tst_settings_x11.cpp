// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The real program in a real X window with a window manager's frame: the placement it saves on
// exit is the outer frame it showed, and it neither grows nor creeps from one start to the next.
#include "tests/support/desktop.h"

#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desktop;

namespace {

QRect StoredPlace(const TConfigHome &home)
{
    QSettings ini(home.IniPath(), QSettings::IniFormat);
    ini.beginGroup(u"SETTINGS"_s);
    return QRect(ini.value(u"LEFT"_s).toInt(), ini.value(u"TOP"_s).toInt(), ini.value(u"WIDTH"_s).toInt(),
        ini.value(u"HEIGHT"_s).toInt());
}

} // namespace

class TestSettingsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = MissingPrerequisite();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void placementSurvivesRestarts()
    {
        TConfigHome home;
        home.WriteIni("[SETTINGS]\nSAVEONEXIT=1\nNOSHOW=1\nLEFT=150\nTOP=120\nWIDTH=640\nHEIGHT=240\n");
        const QRect wanted(150, 120, 640, 240);

        for (int round = 0; round < 10; ++round) {
            TProgram program(home);
            QString why;
            QVERIFY2(program.Start(&why), qPrintable(why));
            // The frame arrives after the window is mapped; the outer frame must settle on the
            // stored one.
            QVERIFY2(program.WaitUntilReady(wanted, &why), qPrintable(u"start %1: "_s.arg(round + 1) + why));
            Key(u"ctrl+x"_s); // Exit
            QVERIFY2(program.WaitForEnd(u"Ctrl+X"_s, &why), qPrintable(u"start %1: "_s.arg(round + 1) + why));
            QCOMPARE(StoredPlace(home), wanted);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsX11)
#include "tst_settings_x11.moc"
