// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A test slot that leaks on purpose, run by expect-leak-report: the check passes only when
// LeakSanitizer reports these leaks with the slot in their stacks, under the suppressions that
// every test runs with. Every test slot is called through Qt, so a suppression that names one
// of Qt's libraries instead of a function would hide them.
#include <QObject>
#include <QString>
#include <QTest>

class LeakySlot : public QObject {
    Q_OBJECT

private slots:
    void leaksWhatItAllocates()
    {
        // A QObject allocated here, with the private part Qt allocates for it, and a string
        // whose characters Qt allocates: all of them lost at the end of the slot.
        auto *object = new QObject;
        object->setObjectName(QStringLiteral("lost"));
        auto *text = new QString(QString(1000, QLatin1Char('x')));
        QVERIFY(object && text);
    }
};

QTEST_GUILESS_MAIN(LeakySlot)
#include "leaky_slot.moc"
