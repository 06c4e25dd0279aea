// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Adding two schemes, saving (confirmed), quitting and starting again: the text, the colours,
// the blend type, the font, the window's placement and the schemes come back, and choosing a
// scheme applies it.
#include "tests/support/desktop.h"

#include <QTest>

using namespace desktop;

// Follows one look (four colours and a blend type) through the window, the store, a restart and
// back. The slots depend on their order: schemes are added, then saved, and the program quits and
// starts again on the same FHome before a scheme is chosen. FLook is the test's own record of what
// the window should hold, changed alongside each click, and FSchemes keeps copies of it as each
// scheme is added. The expected copies are made by the export tool from these records, never read
// from the program.
class Persistence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void addTwoSchemes();
    void saveAfterConfirmation();
    void everythingComesBackAfterARestart();
    void choosingASchemeAppliesIt_data();
    void choosingASchemeAppliesIt();
    void cleanupTestCase();

private:
    struct TLook {
        QRgb colours[4];
        int blend;
    };
    // Needs FText, which is set only at the end of addTwoSchemes.
    QStringList ToolArguments(const TLook &look) const;
    void StepBlend(); // one left click on the blend picture
    void PickColour1(QRgb colour);
    TSettingsBar Bar();

    TConfigHome FHome;
    std::unique_ptr<TProgram> FProgram;
    // The same colours go into the INI. They differ from one another because the swatches are
    // found on the screen by their exact colour.
    TLook FLook {
        { qRgb(0xE0, 0x18, 0x18), qRgb(0x18, 0xC0, 0x18), qRgb(0x18, 0x18, 0xE0), qRgb(0xE0, 0xC0, 0x18) }, 0
    };
    TLook FSchemes[2];
    QString FText;
    // The three values below are taken just before quitting and compared after the restart.
    QRect FOuterBeforeQuit;
    QImage FPreviewBeforeQuit;
    QByteArray FCopyBeforeQuit;
};

namespace {
const QRgb Black = qRgb(0, 0, 0);

QRect Preview(const TWindow &window, const QImage &screen)
{
    return PreviewBand(screen, window.rect, Black);
}
} // namespace

void Persistence::initTestCase()
{
    if (const QString missing = MissingPrerequisite(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The text doubles as the name of the first scheme, which is added without typing anything. No
    // blend type is given, in line with the 0 that FLook starts from.
    QByteArray ini
        = "[SETTINGS]\nFONTSIZE=28\nFONTBOLD=1\nINCLUDEFONT=1\nLEFT=120\nTOP=100\nWIDTH=640\nHEIGHT=260\n"
          "TEXT=Ocean Glow\n";
    // The keys count from 1, the array from 0: colours[0] is written as COLOR1.
    for (int i = 0; i < 4; ++i)
        ini += "COLOR" + QByteArray::number(i + 1) + "=" + QByteArray::number(TColorOf(FLook.colours[i]))
            + "\n";
    FHome.WriteIni(ini);
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
}

QStringList Persistence::ToolArguments(const TLook &look) const
{
    // The font arguments repeat the INI's size 28 and bold; the INI names no font, so Arial has to
    // be the program's own choice.
    QStringList arguments { QStringLiteral("--text"), FText, QStringLiteral("--blend"),
        QString::number(look.blend), QStringLiteral("--include-font"), QStringLiteral("--font-name"),
        QStringLiteral("Arial"), QStringLiteral("--font-size"), QStringLiteral("28"),
        QStringLiteral("--bold") };
    for (int i = 0; i < 4; ++i)
        arguments += { QStringLiteral("--color%1").arg(i + 1), Hex(look.colours[i]) };
    return arguments;
}

TSettingsBar Persistence::Bar()
{
    QString why;
    const std::optional<TSettingsBar> bar = FindSettingsBar(Screenshot(), FProgram->Main().rect, &why);
    if (!bar)
        qWarning("%s", qPrintable(why));
    // A bar that is not found comes back default-made, so callers check the point they need with
    // isNull() before clicking it.
    return bar.value_or(TSettingsBar {});
}

void Persistence::StepBlend()
{
    // The swatches are on the screen once the program has painted them.
    QImage screen;
    // Color 4 serves as the anchor from which the blend picture is located.
    std::optional<QPoint> fourth;
    QVERIFY2(WaitUntil(
                 [&] {
                     screen = Screenshot();
                     fourth = FindSolidSquare(screen, FLook.colours[3], FProgram->Main().rect);
                     return fourth.has_value();
                 },
                 5000 * Slowdown),
        "no swatch filled with Color 4");
    // With the swatch at (300, 200), this searches x from 314 to 385 and y from 182 to 217.
    const QRect right(fourth->x() + 14, fourth->y() - 18, 72, 36);
    // Only exact matches count, so blended edge pixels and the toolbar's background are passed
    // over.
    const QList<QRect> discs = FindColumnGroups(screen, right, [&](QRgb p) {
        return p == FLook.colours[0] || p == FLook.colours[1] || p == FLook.colours[2]
            || p == FLook.colours[3];
    });
    QVERIFY2(!discs.isEmpty(), "no blend picture right of the swatches");
    Click(discs.first().center(), 1);
    // The blend types run from 0 to 4 and wrap round. The first call takes the look from 0 to 1,
    // the second to 2.
    FLook.blend = (FLook.blend + 1) % 5;
}

void Persistence::PickColour1(QRgb colour)
{
    // The swatch is looked up by the colour it has now, so FLook must still hold the old one until
    // the dialog has closed.
    const std::optional<QPoint> first
        = FindSolidSquare(Screenshot(), FLook.colours[0], FProgram->Main().rect);
    QVERIFY2(first, "no swatch filled with Color 1");
    Click(*first, 1);
    const std::optional<TWindow> dialog = FProgram->WaitForNewWindow();
    QVERIFY2(dialog && dialog->dialog, "no colour dialog opened");
    // Ctrl+A selects what the field holds, so the typed value replaces it instead of being added
    // to it.
    Key(QStringLiteral("alt+h ctrl+a"));
    Type(Hex(colour));
    Key(QStringLiteral("Return"));
    // Waits for the dialog to go, so that the clicks and keys that follow reach the main window.
    QVERIFY2(WaitUntil([&] { return !DescribeWindow(dialog->id); }), "the colour dialog stayed open");
    FLook.colours[0] = colour;
}

void Persistence::addTwoSchemes()
{
    // "Ocean Glow": the loaded colours, fan-out.
    StepBlend();
    const TSettingsBar bar = Bar();
    QVERIFY(!bar.add.isNull());
    Click(bar.add);
    // A copy, so the later changes to FLook do not touch the first scheme.
    FSchemes[0] = FLook;

    // "Dusk": another Color 1, interleaved.
    PickColour1(qRgb(0xF0, 0x80, 0x20));
    StepBlend();
    FProgram->Activate();
    // End, then Shift+Home, selects the whole line, so the typing replaces it. The text in the
    // window is what names the scheme when Add is clicked.
    Key(QStringLiteral("End shift+Home"));
    Type(QStringLiteral("Dusk"));
    Click(bar.add);
    FSchemes[1] = FLook;

    // What is current at the save: a text of wide letters.
    FProgram->Activate();
    Key(QStringLiteral("End shift+Home"));
    // Differs from both scheme names, so a name that slipped into the text later would show in the
    // copy.
    FText = QStringLiteral("WMWMW");
    Type(FText);
}

void Persistence::saveAfterConfirmation()
{
    // Moved as a person would move it; the frame's place is what the store keeps.
    const QPoint loaded = FProgram->Main().Outer().topLeft();
    RunTool(QStringLiteral("xdotool"),
        { QStringLiteral("windowmove"), FProgram->MainId(), QStringLiteral("260"), QStringLiteral("180") });
    // Moved, and standing still: the window manager has placed the frame for good and told the
    // program, whose events come in order, before the click on Save that follows.
    QPoint moved = loaded;
    // Two polls in a row must agree away from the start. Reading (120,100), (258,176), (260,180),
    // (260,180) settles at the fourth. The place reached is kept in moved, since the frame need
    // not land exactly where it was sent.
    QVERIFY2(WaitUntil([&] {
        const QPoint now = FProgram->Main().Outer().topLeft();
        const bool settled = now != loaded && now == moved;
        moved = now;
        return settled;
    }),
        "the window did not move");

    const TSettingsBar bar = Bar();
    QVERIFY(!bar.save.isNull());
    Click(bar.save);
    const std::optional<TWindow> dialog = FProgram->WaitForNewWindow();
    QVERIFY2(dialog, "no confirmation before the save");
    QVERIFY2(dialog->name.startsWith(QStringLiteral("Confirm Action")), qPrintable(dialog->name));
    SaveArtifact(Screenshot(), QStringLiteral("persistence-confirm"), dialog->Outer());
    // Neither adding the schemes nor clicking Save may have written them yet.
    QVERIFY2(FHome.Keys(QStringLiteral("SCHEMES")).isEmpty(), "written before the confirmation");
    Key(QStringLiteral("Return")); // OK is the default button
    QVERIFY2(WaitUntil([&] { return FHome.Keys(QStringLiteral("SCHEMES")).size() == 2; }),
        qPrintable(QStringLiteral("the store after OK:\n") + QString::fromUtf8(FHome.ReadIni())));

    // Builds a stored entry: four signed decimal colours, the blend type and the name, parted by
    // spaces. The name comes last, so the space in "Ocean Glow" does not disturb the fields before
    // it.
    auto stored = [](const TLook &look, const QString &name) {
        QStringList fields;
        for (QRgb colour : look.colours)
            fields << QString::number(qint32(TColorOf(colour)));
        return (fields << QString::number(look.blend) << name).join(QLatin1Char(' '));
    };
    QCOMPARE(FHome.Value(QStringLiteral("SCHEMES"), QStringLiteral("0")).value_or(QString()),
        stored(FSchemes[0], QStringLiteral("Ocean Glow")));
    QCOMPARE(FHome.Value(QStringLiteral("SCHEMES"), QStringLiteral("1")).value_or(QString()),
        stored(FSchemes[1], QStringLiteral("Dusk")));
    QCOMPARE(FHome.Value(QStringLiteral("SETTINGS"), QStringLiteral("TEXT")).value_or(QString()), FText);
    QCOMPARE(FHome.Value(QStringLiteral("SETTINGS"), QStringLiteral("LEFT")).value_or(QString()),
        QString::number(moved.x()));
    QCOMPARE(FHome.Value(QStringLiteral("SETTINGS"), QStringLiteral("TOP")).value_or(QString()),
        QString::number(moved.y()));

    const TWindow window = FProgram->Main();
    FOuterBeforeQuit = window.Outer();
    const QImage screen = Screenshot();
    // Only the preview band is kept, so differences in the toolbars cannot upset the comparison
    // after the restart.
    FPreviewBeforeQuit = screen.copy(Preview(window, screen));
    SaveArtifact(screen, QStringLiteral("persistence-before-quit"), window.Outer());
    FProgram->Activate();
    const std::optional<QByteArray> copy = FProgram->CopyToClipboard();
    QVERIFY(copy);
    FCopyBeforeQuit = *copy;
    QCOMPARE(FCopyBeforeQuit, ExportFragment(ToolArguments(FLook)));

    // The program must be gone before the next slot starts another on the same configuration home.
    Key(QStringLiteral("ctrl+x"));
    QVERIFY2(FProgram->WaitForExit(10000), "Ctrl+X did not end the program");
    QVERIFY2(FProgram->ExitedCleanly(), FProgram->Output().constData());
}

void Persistence::everythingComesBackAfterARestart()
{
    FProgram = std::make_unique<TProgram>(FHome);
    QString why;
    QVERIFY2(FProgram->Start(&why), qPrintable(why));
    const TWindow window = FProgram->Main();
    QCOMPARE(window.Outer(), FOuterBeforeQuit);

    // Text, colours, blend type and font: the same picture, pixel for pixel, and the same copy.
    QImage screen;
    // Retried because the first screenshots may come before the window has painted. Comparing the
    // images checks their size as well as their pixels.
    const bool same = WaitUntil([&] {
        screen = Screenshot();
        return screen.copy(Preview(window, screen)) == FPreviewBeforeQuit;
    });
    SaveArtifact(screen, QStringLiteral("persistence-after-restart"), window.Outer());
    QVERIFY2(same, "the preview differs from the one before quitting");
    const std::optional<QByteArray> copy = FProgram->CopyToClipboard();
    QVERIFY(copy);
    QCOMPARE(*copy, FCopyBeforeQuit);
}

void Persistence::choosingASchemeAppliesIt_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("key"); // in the open list
    // Home and End reach the right entries because the list holds just these two schemes. The
    // order of the rows matters too: the restarted program shows Dusk's look, so choosing Ocean
    // Glow first makes each row a real change.
    QTest::newRow("Ocean Glow, the first") << 0 << QStringLiteral("Home");
    QTest::newRow("Dusk, the last") << 1 << QStringLiteral("End");
}

void Persistence::choosingASchemeAppliesIt()
{
    QFETCH(int, slot);
    QFETCH(QString, key);
    const TSettingsBar bar = Bar();
    QVERIFY(!bar.combo.isNull());
    Click(bar.combo);
    // The list opens as a window of its own; keys sent before it is there would go to the main
    // window.
    QVERIFY2(FProgram->WaitForNewWindow({}, 5000), "the scheme list did not open");
    Key(key + QStringLiteral(" Return"));
    FProgram->Activate();
    const std::optional<QByteArray> copy = FProgram->CopyToClipboard();
    QVERIFY(copy);
    // The expected text is still FText: a scheme brings its colours and blend type, while its name
    // stays out of the text.
    QCOMPARE(*copy, ExportFragment(ToolArguments(FSchemes[slot])));
}

void Persistence::cleanupTestCase()
{
    // FProgram is null after a skip, and the program may already have ended if a slot failed
    // around the restart.
    if (FProgram && FProgram->Running()) {
        FProgram->Activate();
        Key(QStringLiteral("ctrl+x"));
        QVERIFY2(FProgram->WaitForExit(10000), "Ctrl+X did not end the program");
        QVERIFY2(FProgram->ExitedCleanly(), FProgram->Output().constData());
    }
}

QTEST_GUILESS_MAIN(Persistence)
#include "persistence.moc"
