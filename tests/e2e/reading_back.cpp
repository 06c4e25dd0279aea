// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading an output back in the running program: another program (xclip) puts an output of
// lumiweft-export on the clipboard, Ctrl+Shift+V in the window reads it, and Ctrl+C copies what the
// window now holds, which is what lumiweft-export gives for the restored text, colours and type.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

class ReadingBack : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pasteColoursRestoresWhatTheClipboardCarries();
    void cleanupTestCase();

private:
    // Puts bytes on the clipboard from outside, presses Ctrl+Shift+V, then copies.
    std::optional<QByteArray> PasteThenCopy(const QByteArray &clipboard);

    TConfigHome FHome;
    std::unique_ptr<TProgram> FProgram;
};

void ReadingBack::initTestCase()
{
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    FHome.WriteIni("[SETTINGS]\nTEXT=before\n");
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
}

std::optional<QByteArray> ReadingBack::PasteThenCopy(const QByteArray &clipboard)
{
    // xclip stays behind to serve the selection until the program's copy takes it over.
    RunTool(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("xclip -selection clipboard -in >/dev/null 2>&1") },
        clipboard);
    if (!WaitUntil([&] { return Clipboard(QStringLiteral("UTF8_STRING")) == clipboard; }))
        return std::nullopt;
    FProgram->Activate();
    Key(QStringLiteral("ctrl+shift+v"));
    // Every clipboard here differs from the copy that follows it.
    return FProgram->CopyToClipboard(clipboard);
}

void ReadingBack::pasteColoursRestoresWhatTheClipboardCarries()
{
    const QStringList colours { QStringLiteral("--color1=#E01818"), QStringLiteral("--color2=#18C018"),
        QStringLiteral("--color3=#1818E0"), QStringLiteral("--color4=#E0C018") };

    // The record of the span format: text, four colours and blend type, exactly.
    const QByteArray span = ExportFragment(
        QStringList { QStringLiteral("--text"), QStringLiteral("Read <me> back"),
            QStringLiteral("--format=span"), QStringLiteral("--use-tag"), QStringLiteral("--blend=fan-in") }
        + colours);
    std::optional<QByteArray> copied = PasteThenCopy(span);
    QVERIFY2(copied, "Ctrl+C put nothing on the clipboard");
    QCOMPARE(*copied,
        ExportFragment(QStringList { QStringLiteral("--text"), QStringLiteral("Read <me> back"),
                           QStringLiteral("--blend=fan-in") }
            + colours));
    SaveArtifact(Screenshot(), QStringLiteral("reading-back-record.png"), FProgram->Main().Outer());

    // A terminal output without a record: its text, its first and last colours as Color 1 and
    // Color 3, the two-colour blend; Color 2 and Color 4 stay.
    const QByteArray ansi
        = ExportFragment({ QStringLiteral("--text"), QStringLiteral("Zap!"), QStringLiteral("--format=ansi"),
            QStringLiteral("--color1=#102030"), QStringLiteral("--color3=#F0E0D0") });
    copied = PasteThenCopy(ansi);
    QVERIFY2(copied, "Ctrl+C put nothing on the clipboard");
    QCOMPARE(*copied,
        ExportFragment({ QStringLiteral("--text"), QStringLiteral("Zap!"), QStringLiteral("--color1=#102030"),
            QStringLiteral("--color2=#18C018"), QStringLiteral("--color3=#F0E0D0"),
            QStringLiteral("--color4=#E0C018") }));

    // Anything else is the plain text, the colours as they were.
    copied = PasteThenCopy("just some words");
    QVERIFY2(copied, "Ctrl+C put nothing on the clipboard");
    QCOMPARE(*copied,
        ExportFragment({ QStringLiteral("--text"), QStringLiteral("just some words"),
            QStringLiteral("--color1=#102030"), QStringLiteral("--color2=#18C018"),
            QStringLiteral("--color3=#F0E0D0"), QStringLiteral("--color4=#E0C018") }));
}

void ReadingBack::cleanupTestCase()
{
    if (!FProgram)
        return;
    FProgram->Activate();
    Key(QStringLiteral("ctrl+x"));
    QVERIFY(FProgram->WaitForExit());
}

QTEST_MAIN(ReadingBack)
#include "reading_back.moc"
