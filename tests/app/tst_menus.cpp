// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The menu, its shortcuts and option switches, the colour swatches, the background and font
// dialogs, and the About box.
#include "shell_support.h"

#include "app/about.h"
#include "app/text_box.h"
#include "app/widgets.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

using namespace shell;

namespace {
// Reads the channels through the TColor accessors, so the tests need not know how a TColor is
// packed. The result is opaque, which matters because QColor's comparison includes alpha.
QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// Answers the colour dialog: accepts it on colour, or cancels it after browsing to colour.
auto ColourAnswer(QColor colour, bool accept, QColor *openedOn = nullptr)
{
    // Captures by value because the lambda is called after this function has returned. The
    // openedOn pointer is copied too, so the variable it points to must live until the dialog has
    // been answered.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        // An unexpected window is closed rather than left open, so the test goes on to its checks
        // and fails there instead of hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        // Has to be read before setCurrentColor below replaces the colour the dialog came up with.
        if (openedOn)
            *openedOn = dialog->currentColor();
        // Set for a cancel too, so that a cancelled row shows that a colour merely browsed to is
        // dropped.
        dialog->setCurrentColor(colour);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    };
}

void Reject(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

// A list with one scheme chosen, as after the user picked it.
void SelectAScheme()
{
    // An empty combo box would stay at index -1, the very value the tests look for as a cleared
    // selection, so there must be an entry to select.
    if (fmMain->ComboBox1->count() == 0)
        fmMain->ComboBox1->addItem(QStringLiteral("Sunset"));
    fmMain->ComboBox1->setCurrentIndex(0);
}

// Looks an action up by object name at any depth below the main window. An unknown name gives
// null, so callers must pass one that exists.
QAction *Item(const QString &name)
{
    return fmMain->findChild<QAction *>(name);
}
} // namespace

// The tests work on the one global fmMain, by key and mouse events, triggered actions or direct
// calls to its handlers. Wherever a modal dialog is expected, a TModalAnswer is created first,
// because the call that opens the dialog does not return until it is closed. Since the form
// outlives each test, a test sets the colours, fonts and flags it depends on itself.
class TestMenus : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, not just once per test function. It lets a test start with the
    // window ready even after ctrlXFromTheTextBoxClosesTheWindow has closed it, and with the focus
    // in the text box.
    void init()
    {
        QVERIFY(shell::MainWindowReady());
        fmMain->edMain->setFocus();
    }

    void menuTable_data();
    void menuTable();
    void shortcutsFromTheTextBoxGoToTheMenu_data();
    void shortcutsFromTheTextBoxGoToTheMenu();
    void ctrlXFromTheTextBoxClosesTheWindow();
    void otherKeysReachTheTextBox();
    void swatch_data();
    void swatch();
    void confirmingTheSameColourStillClearsTheSelection();
    void backgroundByLeftClick_data();
    void backgroundByLeftClick();
    void otherButtonsOnThePreviewOpenTheFontDialog_data();
    void otherButtonsOnThePreviewOpenTheFontDialog();
    void fontDialogOkCopiesTheFont();
    void fontDialogCancelChangesNothing();
    void fontDialogOkWithoutAChangeKeepsTheFont_data();
    void fontDialogOkWithoutAChangeKeepsTheFont();
    void fontDialogTakesOnlyWhatWasChanged();
    void checkMarksFollowTheFlags_data();
    void checkMarksFollowTheFlags();
    void tagOptionStaysGreyedAndShowsTheStoredFlag();
    void tooltipsFollowShowHint();
    void aboutBoxTextsAndGeometry_data();
    void aboutBoxTextsAndGeometry();
    void aboutBoxOpensAtItsPlaceAndCloses();
    void customColoursAreNotStored();
};

void TestMenus::menuTable_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("enabled");

    // The object name doubles as the row's name in the test log. Items are enabled unless the last
    // argument says otherwise, and an empty key sequence means that the item must have no
    // shortcut.
    auto row = [](const char *menu, int index, const char *name, const char *caption, QKeySequence shortcut,
                   bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(menu) << index << QString::fromLatin1(name)
                            << QString::fromLatin1(caption) << shortcut << enabled;
    };
    row("Blend1", 0, "Background1", "B&ackground...", QKeySequence(Qt::CTRL | Qt::Key_B));
    row("Blend1", 1, "Font1", "F&ont...", QKeySequence(Qt::CTRL | Qt::Key_F));
    row("Blend1", 2, "Copytoclipboard1", "&Copy to clipboard", QKeySequence(Qt::CTRL | Qt::Key_C));
    row("Blend1", 3, "PasteColours1", "Paste &Colours", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // An entry that opens a submenu is expected with a caption but no object name; the submenu's
    // own items are listed under its menu name, here OutputFormat1.
    row("Blend1", 4, "", "Output &Format", {});
    row("Blend1", 5, "MergeEqualNeighbours1", "Merge Equal Neighbours", {});
    row("Blend1", 6, "ShowOutputLength1", "Show Output &Length", {});
    // The empty caption marks a separator, which menuTable checks with isSeparator.
    row("Blend1", 7, "N2", "", {});
    row("Blend1", 8, "Exit1", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X));
    row("OutputFormat1", 0, "font", "&FONT Elements (HTML)", {});
    row("OutputFormat1", 1, "span", "&Span Elements (HTML)", {});
    row("OutputFormat1", 2, "accessible", "&Accessible Spans (HTML)", {});
    row("OutputFormat1", 3, "css", "CSS &Gradient (HTML)", {});
    row("OutputFormat1", 4, "bbcode", "&BBCode", {});
    row("OutputFormat1", 5, "minimessage", "&MiniMessage", {});
    row("OutputFormat1", 6, "mc-ampersand", "Minecraft Am&persand Codes", {});
    row("OutputFormat1", 7, "mc-section", "Minecraft S&ection Codes", {});
    row("OutputFormat1", 8, "mc-json", "Minecraft &JSON Text", {});
    row("OutputFormat1", 9, "ansi", "ANSI &Terminal (24-bit)", {});
    row("OutputFormat1", 10, "ansi256", "ANSI Terminal (&256 Colours)", {});
    row("Help1", 0, "ShowTooltips1", "&Show Tooltips", {});
    row("Help1", 1, "Confirmationsoff1", "&Confirmations Off", {});
    row("Help1", 2, "SaveSettingsonExit1", "Save Se&ttings on Exit", {});
    // The one item that has to be greyed; tagOptionStaysGreyedAndShowsTheStoredFlag covers how it
    // behaves.
    row("Help1", 3, "UselumiweftTag1", "Use <lumiweft> Tag", {}, false);
    row("Help1", 4, "Includefontsettings1", "Include <font> Settings", {});
    row("Help1", 5, "BlendinOKLab1", "Blend in &OKLab", {});
    row("Help1", 6, "N3", "", {});
    row("Help1", 7, "About1", "&About", QKeySequence(Qt::CTRL | Qt::Key_A));
    row("View1", 0, "", "Colour &Vision", {});
    row("View1", 1, "MarkLowContrast1", "&Mark Low Contrast", {});
    row("ColourVision1", 0, "NormalVision1", "&Normal Vision", {});
    row("ColourVision1", 1, "Protanopia1", "&Protanopia (no red cones)", {});
    row("ColourVision1", 2, "Deuteranopia1", "&Deuteranopia (no green cones)", {});
    row("ColourVision1", 3, "Tritanopia1", "&Tritanopia (no blue cones)", {});
    row("ColourVision1", 4, "Achromatopsia1", "&Achromatopsia (no colour)", {});
}

void TestMenus::menuTable()
{
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, enabled);

    const QList<QAction *> top = fmMain->MainMenu1->actions();
    // The design's two menus, with "&View" (beyond the design) between them.
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), QStringLiteral("&Lumiweft"));
    QCOMPARE(top[1]->text(), QStringLiteral("&View"));
    QCOMPARE(top[2]->text(), QStringLiteral("&Help"));
    auto *submenu = fmMain->findChild<QMenu *>(menu);
    QVERIFY(submenu);
    // The counts catch an item that was added without a row. They add up to 35, the number of rows
    // in the table, so a new menu item needs both a row and a higher count here. A menu missing
    // from this table yields 0.
    const QHash<QString, int> sizes = { { QStringLiteral("Blend1"), 9 }, { QStringLiteral("Help1"), 8 },
        { QStringLiteral("OutputFormat1"), 11 }, { QStringLiteral("View1"), 2 },
        { QStringLiteral("ColourVision1"), 5 } };
    QCOMPARE(submenu->actions().size(), sizes.value(menu));
    // value() gives null for an index past the end, which the next check reports as a failure,
    // where at() would stop the whole program.
    QAction *item = submenu->actions().value(index);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->isSeparator(), caption.isEmpty());
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->isEnabled(), enabled);
}

void TestMenus::shortcutsFromTheTextBoxGoToTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialogClass");
    QTest::newRow("Ctrl+A opens the About box, not select-all")
        << int(Qt::Key_A) << QStringLiteral("TfmAbout");
    QTest::newRow("Ctrl+F opens the font dialog") << int(Qt::Key_F) << QStringLiteral("QFontDialog");
    QTest::newRow("Ctrl+B opens the colour dialog on the background")
        << int(Qt::Key_B) << QStringLiteral("QColorDialog");
}

void TestMenus::shortcutsFromTheTextBoxGoToTheMenu()
{
    QFETCH(int, key);
    QFETCH(QString, dialogClass);
    fmMain->edMain->setText(QStringLiteral("selected"));
    fmMain->edMain->selectAll();
    // Moving the cursor drops the selection just made. The box therefore has text but nothing
    // selected, and an empty selection at the end shows that Ctrl+A did not act as select-all.
    fmMain->edMain->setCursorPosition(3);
    // Must exist before the key press, as keyClick returns only once the dialog it opened is
    // closed.
    TModalAnswer answer(Reject);
    // The key goes to the text box and not to the window, since a line edit has its own meaning
    // for some of these keys and the menu has to win over it.
    QTest::keyClick(fmMain->edMain, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(answer.Answered());
    QCOMPARE(answer.ClassName(), dialogClass);
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("selected"));
    QCOMPARE(fmMain->edMain->selectedText(), QString()); // the box did not select all
}

void TestMenus::ctrlXFromTheTextBoxClosesTheWindow()
{
    // Ctrl+C is the export, not a copy of the selection.
    QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    fmMain->edMain->setText(QStringLiteral("keep me"));
    fmMain->edMain->selectAll();
    QTest::keyClick(fmMain->edMain, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text() != QStringLiteral("keep me"));

    // Ctrl+X closes the window instead of cutting.
    fmMain->edMain->selectAll();
    QTest::keyClick(fmMain->edMain, Qt::Key_X, Qt::ControlModifier);
    // A cut would have removed the whole selected text, so the unchanged box shows that the key
    // went to the menu's Exit item.
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("keep me"));
    QVERIFY(fmMain->FClosing);
    QVERIFY(!fmMain->isVisible());
}

void TestMenus::otherKeysReachTheTextBox()
{
    fmMain->edMain->setText(QStringLiteral("ab"));
    fmMain->edMain->setCursorPosition(2);
    QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
    // The paste happens at the cursor, which stands after "ab", giving "abcd" with the cursor at
    // 4. Left moves it to 3, so the typed x lands before the d and makes "abcxd".
    QTest::keyClick(fmMain->edMain, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("abcd"));
    QTest::keyClick(fmMain->edMain, Qt::Key_Left);
    QTest::keyClicks(fmMain->edMain, QStringLiteral("x"));
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("abcxd"));
    // Undo takes back only the typed x; the paste before it is a step of its own and stays.
    QTest::keyClick(fmMain->edMain, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fmMain->edMain->text(), QStringLiteral("abcd"));
}

void TestMenus::swatch_data()
{
    QTest::addColumn<int>("swatch");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("accept");
    // Pairs each button with a readable name for the row. The button travels through the table as
    // an int and is cast back in swatch().
    const struct {
        const char *name;
        Qt::MouseButton button;
    } buttons[]
        = { { "left", Qt::LeftButton }, { "right", Qt::RightButton }, { "middle", Qt::MiddleButton } };
    // Four swatches, three buttons and two outcomes make 24 rows, because each mouse button has to
    // open the same dialog.
    for (int swatch = 1; swatch <= 4; ++swatch)
        for (const auto &button : buttons)
            for (const bool accept : { true, false })
                QTest::addRow(
                    "Shape%d, %s button, %s", swatch, button.name, accept ? "confirmed" : "cancelled")
                    << swatch << int(button.button) << accept;
}

void TestMenus::swatch()
{
    QFETCH(int, swatch);
    QFETCH(int, button);
    QFETCH(bool, accept);
    // Both arrays are indexed by swatch - 1, so their order has to follow the numbering of the
    // shapes: swatch 3 means FColor3 and Shape3.
    TColor *fields[] = { &fmMain->FColor1, &fmMain->FColor2, &fmMain->FColor3, &fmMain->FColor4 };
    TShape *shapes[] = { fmMain->Shape1, fmMain->Shape2, fmMain->Shape3, fmMain->Shape4 };
    TColor &field = *fields[swatch - 1];
    TShape *shape = shapes[swatch - 1];
    // Green depends on the swatch, for example 40 for the second and 80 for the fourth, so a
    // dialog opened on a neighbour's colour set by an earlier row would not match.
    const TColor old = MakeColor(10, 20 * swatch, 30);
    field = old;
    // The field and the shape's brush each hold the colour, so both are set here to start out
    // equal, and both are checked after the dialog.
    shape->SetBrushColor(old);
    SelectAScheme();
    TPaintCounter selectorPaints(fmMain->PaintBox1);

    const QColor chosen(200, 100, 50 + swatch);
    QColor openedOn;
    TModalAnswer answer(ColourAnswer(chosen, accept, &openedOn));
    QTest::mousePress(shape, Qt::MouseButton(button));
    QTest::mouseRelease(shape, Qt::MouseButton(button));
    QVERIFY(answer.Answered());
    QCOMPARE(answer.ClassName(), QStringLiteral("QColorDialog"));
    QCOMPARE(openedOn, ToQColor(old));

    const TColor expected = accept ? MakeColor(chosen.red(), chosen.green(), chosen.blue()) : old;
    QCOMPARE(field, expected);
    QCOMPARE(shape->BrushColor(), expected);
    // A confirmed colour means that the four no longer stand for the chosen scheme, so the
    // selection goes to -1. After a cancel the scheme still applies and index 0 stays.
    QCOMPARE(fmMain->ComboBox1->currentIndex(), accept ? -1 : 0);
    QVERIFY(selectorPaints.Count() > 0); // redrawn after a cancel as well
}

void TestMenus::confirmingTheSameColourStillClearsTheSelection()
{
    fmMain->FColor2 = MakeColor(1, 2, 3);
    SelectAScheme();
    // The dialog is confirmed on the colour it opened with, so the value does not change. The
    // selection must be cleared all the same: what counts is the OK, not a difference in colour.
    TModalAnswer answer(ColourAnswer(ToQColor(fmMain->FColor2), true));
    QTest::mouseClick(fmMain->Shape2, Qt::LeftButton);
    QVERIFY(answer.Answered());
    QCOMPARE(fmMain->FColor2, MakeColor(1, 2, 3));
    QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
}

void TestMenus::backgroundByLeftClick_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestMenus::backgroundByLeftClick()
{
    QFETCH(bool, accept);
    const TColor old = MakeColor(0, 0, 40);
    // The stored background and the window's own colour are separate values. They start equal and
    // must change together on OK, or both stay on a cancel.
    fmMain->FBackground = old;
    fmMain->SetColor(old);
    SelectAScheme();
    TPaintCounter selectorPaints(fmMain->PaintBox1);

    QColor openedOn;
    TModalAnswer answer(ColourAnswer(QColor(250, 240, 230), accept, &openedOn));
    QTest::mouseClick(fmMain->Preview, Qt::LeftButton);
    QVERIFY(answer.Answered());
    QCOMPARE(openedOn, ToQColor(old));
    const TColor expected = accept ? MakeColor(250, 240, 230) : old;
    QCOMPARE(fmMain->FBackground, expected);
    QCOMPARE(fmMain->Color(), expected);
    QCOMPARE(fmMain->ComboBox1->currentIndex(), 0); // the background is no part of a scheme
    // Unlike a swatch, the background leaves the selector alone, so it is not repainted after an
    // OK or a cancel.
    QCOMPARE(selectorPaints.Count(), 0);
}

void TestMenus::otherButtonsOnThePreviewOpenTheFontDialog_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestMenus::otherButtonsOnThePreviewOpenTheFontDialog()
{
    QFETCH(int, button);
    TModalAnswer answer(Reject);
    QTest::mouseClick(fmMain->Preview, Qt::MouseButton(button));
    QVERIFY(answer.Answered());
    // Goes by object name, not class, so it has to be the form's own font dialog that came up.
    QCOMPARE(answer.ObjectName(), QStringLiteral("FontDialog1"));
}

void TestMenus::fontDialogOkCopiesTheFont()
{
    QFont start(QStringLiteral("Liberation Sans"));
    start.setPointSize(10);
    // The window's font and FFontDialogFont are kept apart. Setting both gives a known start,
    // whichever of them an earlier test has changed.
    fmMain->SetFont(start);
    fmMain->FFontDialogFont = start;

    QFont wanted(QStringLiteral("Liberation Serif"));
    wanted.setPointSize(14);
    wanted.setBold(true);
    wanted.setItalic(true);
    wanted.setUnderline(true);
    wanted.setStrikeOut(true);
    QFont openedOn;
    // The font on opening is read before setCurrentFont replaces it. Each attribute in wanted
    // differs from start, so one that was not copied shows in the checks below.
    TModalAnswer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        openedOn = dialog->currentFont();
        dialog->setCurrentFont(wanted);
        dialog->accept();
    });
    fmMain->Font1->trigger();
    QVERIFY(answer.Answered());
    QCOMPARE(openedOn.family(), start.family());

    const QFont font = fmMain->Font();
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSize(), 14);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QVERIFY(font.underline());
    QVERIFY(font.strikeOut());
    // The next showing opens on the font chosen last.
    TModalAnswer again([&](QWidget *modal) {
        openedOn = qobject_cast<QFontDialog *>(modal)->currentFont();
        Reject(modal);
    });
    fmMain->Font1Click();
    // openedOn still held the font of the first showing, Liberation Sans, so this match also shows
    // that the second callback ran.
    QCOMPARE(openedOn.family(), QStringLiteral("Liberation Serif"));
    QVERIFY(openedOn.underline());
}

void TestMenus::fontDialogCancelChangesNothing()
{
    QFont start(QStringLiteral("Liberation Mono"));
    start.setPointSize(12);
    fmMain->SetFont(start);
    fmMain->FFontDialogFont = start;
    TModalAnswer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        QFont browsed(QStringLiteral("Liberation Serif"));
        browsed.setPointSize(30);
        // Far from the 12 point start in both family and size, so that any trace of the browsed
        // font in the window or in the next showing stands out.
        dialog->setCurrentFont(browsed);
        dialog->reject();
    });
    fmMain->Font1Click();
    QVERIFY(answer.Answered());
    // Compares the whole font, so a style or size that slipped through would fail here as well as
    // a changed family.
    QCOMPARE(fmMain->Font(), start);
    // The next showing opens on the font it opened on before, not on the one browsed.
    QFont openedOn;
    TModalAnswer again([&](QWidget *modal) {
        openedOn = qobject_cast<QFontDialog *>(modal)->currentFont();
        Reject(modal);
    });
    fmMain->Font1Click();
    QVERIFY(again.Answered());
    QCOMPARE(openedOn.family(), start.family());
    QCOMPARE(openedOn.pointSize(), 12);
}

void TestMenus::fontDialogOkWithoutAChangeKeepsTheFont_data()
{
    // The rows differ in whether the face is installed and in its style, since a substituted face
    // is where the stored name could get lost when the dialog hands its font back.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    // Arial is on few Linux desktops; the made-up name is on none.
    QTest::newRow("Arial, the default") << QStringLiteral("Arial") << 10 << false << false;
    QTest::newRow("a face installed nowhere, bold italic")
        << QStringLiteral("Lumiweft No Such Face") << 13 << true << true;
    QTest::newRow("an installed face, bold") << QStringLiteral("Liberation Serif") << 12 << true << false;
}

// A stored name that is not installed opens the dialog on the face it stands for; OK with no
// change keeps the name, size and style as they were, for the preview, the export and a save.
void TestMenus::fontDialogOkWithoutAChangeKeepsTheFont()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFont start(family);
    start.setPointSize(points);
    start.setBold(bold);
    start.setItalic(italic);
    fmMain->SetFont(start);
    fmMain->FFontDialogFont = start;

    QFont openedOn;
    TModalAnswer answer([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        openedOn = dialog->currentFont();
        // Accepted with nothing set, as when a user opens the dialog and just presses OK.
        dialog->accept();
    });
    fmMain->Font1->trigger();
    QVERIFY(answer.Answered());
    // QFontInfo tells which family is really used for a request. For the made-up name that is the
    // substitute, and the dialog has to open on it, while the checks below still expect the
    // made-up name in the window's font.
    QCOMPARE(openedOn.family(), QFontInfo(start).family());
    QCOMPARE(openedOn.pointSize(), points);
    QCOMPARE(openedOn.bold(), bold);
    QCOMPARE(openedOn.italic(), italic);

    const QFont font = fmMain->Font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());
    // The remembered dialog font must keep the requested name too; otherwise the substitute would
    // turn up as the start of the next showing.
    QCOMPARE(fmMain->FFontDialogFont.family(), family);
    QCoreApplication::processEvents(); // the repaint asked for, before a later test counts paints
}

// What the user changed in the dialog is taken; the stored name stays unless a face was chosen.
void TestMenus::fontDialogTakesOnlyWhatWasChanged()
{
    QFont start(QStringLiteral("Arial"));
    start.setPointSize(10);
    fmMain->SetFont(start);
    fmMain->FFontDialogFont = start;
    TModalAnswer sizeOnly([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        // Starts from the dialog's own font, whose family may be a substitute for Arial. Only size
        // and underline are changed, so the family coming back unchanged must not count as a
        // choice.
        QFont bigger = dialog->currentFont();
        bigger.setPointSize(20);
        bigger.setUnderline(true);
        dialog->setCurrentFont(bigger);
        dialog->accept();
    });
    fmMain->Font1Click();
    QVERIFY(sizeOnly.Answered());
    QCOMPARE(fmMain->Font().family(), QStringLiteral("Arial"));
    QCOMPARE(fmMain->Font().pointSize(), 20);
    QVERIFY(fmMain->Font().underline());
    QVERIFY(!fmMain->Font().bold());

    // The second showing builds on the first: the window's font is now Arial, 20 points and
    // underlined. Here only the family changes.
    TModalAnswer otherFace([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        QFont serif = dialog->currentFont();
        serif.setFamily(QStringLiteral("Liberation Serif"));
        dialog->setCurrentFont(serif);
        dialog->accept();
    });
    fmMain->Font1Click();
    QVERIFY(otherFace.Answered());
    QCOMPARE(fmMain->Font().family(), QStringLiteral("Liberation Serif"));
    // The size comes from the first dialog, so choosing a face did not bring back the original 10
    // points.
    QCOMPARE(fmMain->Font().pointSize(), 20);
    QCoreApplication::processEvents();
}

void TestMenus::checkMarksFollowTheFlags_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("&Show Tooltips") << QStringLiteral("ShowTooltips1");
    QTest::newRow("&Confirmations Off") << QStringLiteral("Confirmationsoff1");
    QTest::newRow("Save Se&ttings on Exit") << QStringLiteral("SaveSettingsonExit1");
    QTest::newRow("Include <font> Settings") << QStringLiteral("Includefontsettings1");
}

void TestMenus::checkMarksFollowTheFlags()
{
    QFETCH(QString, item);
    // Reads the flag afresh on each call, so it can be compared before and after a trigger. The
    // last return serves the remaining row, Includefontsettings1, so a new row needs its own
    // branch here.
    auto flag = [&] {
        if (item == QLatin1String("ShowTooltips1"))
            return fmMain->ShowHint();
        if (item == QLatin1String("Confirmationsoff1"))
            return fmMain->FConfirmationsOff;
        if (item == QLatin1String("SaveSettingsonExit1"))
            return fmMain->FSaveOnExit;
        return fmMain->FIncludeFont;
    };
    // FUseTag is in the list although no row switches it, to show that the neighbouring options
    // leave it alone.
    const bool others[]
        = { fmMain->FConfirmationsOff, fmMain->FSaveOnExit, fmMain->FIncludeFont, fmMain->FUseTag };
    TPaintCounter previewPaints(fmMain->Preview);
    // Two flips test both directions, say off to on and back to off. They also put the item's own
    // flag back, which is why the comparison after the loop can cover all four flags without
    // leaving out the one under test.
    for (int flip = 0; flip < 2; ++flip) {
        const bool before = flag();
        Item(item)->trigger();
        QCOMPARE(flag(), !before);
        // The marks are set when the menu opens.
        fmMain->Help1->popup(fmMain->mapToGlobal(QPoint(20, 20)));
        // popup() returns at once, unlike exec(), so the test waits for the menu to be on screen
        // before it reads the marks.
        QVERIFY(QTest::qWaitForWindowExposed(fmMain->Help1));
        QCOMPARE(Item(item)->isChecked(), flag());
        QCOMPARE(fmMain->ShowTooltips1->isChecked(), fmMain->ShowHint());
        QCOMPARE(fmMain->Confirmationsoff1->isChecked(), fmMain->FConfirmationsOff);
        QCOMPARE(fmMain->SaveSettingsonExit1->isChecked(), fmMain->FSaveOnExit);
        QCOMPARE(fmMain->Includefontsettings1->isChecked(), fmMain->FIncludeFont);
        fmMain->Help1->hide();
    }
    // An option flips its own flag and does nothing else.
    const bool after[]
        = { fmMain->FConfirmationsOff, fmMain->FSaveOnExit, fmMain->FIncludeFont, fmMain->FUseTag };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(after[i], others[i]);
    // Covers both flips and both openings of the menu: none of these options may cause the preview
    // to be redrawn.
    QCOMPARE(previewPaints.Count(), 0);
}

void TestMenus::tagOptionStaysGreyedAndShowsTheStoredFlag()
{
    for (const bool stored : { true, false }) {
        // Set directly, because the greyed item offers no way to change the flag. Both values are
        // tried, since the mark has to show what is stored and not just stay off.
        fmMain->FUseTag = stored;
        fmMain->Help1->popup(fmMain->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(fmMain->Help1));
        QVERIFY(!fmMain->UselumiweftTag1->isEnabled());
        QCOMPARE(fmMain->UselumiweftTag1->isChecked(), stored);
        // The position comes from actionGeometry, in the menu's own coordinates, so the click
        // really lands on the greyed item and has to be ignored there.
        QTest::mouseClick(fmMain->Help1, Qt::LeftButton, {},
            fmMain->Help1->actionGeometry(fmMain->UselumiweftTag1).center());
        QCOMPARE(fmMain->FUseTag, stored);
        fmMain->Help1->hide();
    }
}

void TestMenus::tooltipsFollowShowHint()
{
    // Sends the tooltip request directly instead of hovering and waiting. sendEvent has handled it
    // by the time it returns, so the result can be read at once. Comparing the text as well rules
    // out a tip left over from another control.
    auto askForTip = [](QWidget *control) {
        QHelpEvent event(
            QEvent::ToolTip, control->rect().center(), control->mapToGlobal(control->rect().center()));
        QApplication::sendEvent(control, &event);
        return QToolTip::isVisible() && QToolTip::text() == control->toolTip();
    };
    fmMain->SetShowHint(true);
    QVERIFY(askForTip(fmMain->Shape3));
    // The tip for Shape3 is still on screen at this point, so switching the option off has to hide
    // it as well as prevent new ones.
    fmMain->ShowTooltips1->trigger();
    QVERIFY(!fmMain->ShowHint());
    QVERIFY(!QToolTip::isVisible());
    // The casts give the list a single element type, as the controls are of different classes. One
    // of several kinds is tried, since each has to respect the option.
    for (QWidget *control : { static_cast<QWidget *>(fmMain->Shape3), static_cast<QWidget *>(fmMain->edMain),
             static_cast<QWidget *>(fmMain->ToolbarButton974), static_cast<QWidget *>(fmMain->PaintBox1) })
        QVERIFY2(!askForTip(control), qPrintable(control->objectName()));
    fmMain->ShowTooltips1->trigger();
    QVERIFY(fmMain->ShowHint());
    QVERIFY(askForTip(fmMain->ComboBox1));
    // A tip left showing would outlast this test and could upset a later one that looks at
    // windows.
    QToolTip::hideText();
}

void TestMenus::aboutBoxTextsAndGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, QPoint position, const QString &text) {
        QTest::newRow(name) << QString::fromLatin1(name) << position << text;
    };
    row("Label1", { 48, 8 }, QStringLiteral("Lumiweft - version 2.21"));
    row("Label5", { 48, 24 }, QStringLiteral("Copyright (C) 2026 Quillmere"));
    row("Label2", { 48, 64 }, QStringLiteral("Previously billed as:"));
    row("Label3", { 48, 80 }, QStringLiteral("\"The only application whose icon took"));
    // The two leading spaces belong to the text: they indent the second half of the quotation and
    // are compared like any other character.
    row("Label4", { 48, 96 }, QStringLiteral("  longer to make than the program itself.\""));
    row("Label6", { 48, 120 }, QStringLiteral("Now known as:"));
    row("Label7", { 48, 136 }, QStringLiteral("\"Yet another application whose functionality"));
    row("Label8", { 48, 152 }, QStringLiteral("  has far exceeded its design specifications.\""));
}

void TestMenus::aboutBoxTextsAndGeometry()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QString, text);
    fmAbout->CreateControls(); // as its first showing does, if no test has shown it yet
    auto *label = fmAbout->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), position);
    // The label has to hold its text in the font really in use, which may be wider than the one
    // the box was designed with.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));

    QCOMPARE(fmAbout->windowTitle(), QStringLiteral("About"));
    QCOMPARE(fmAbout->size(), QSize(295, 214));
    QCOMPARE(fmAbout->Button1->text(), QStringLiteral("OK"));
    // The right edge is at 216 + 73 = 289, the same as the line above it at 48 + 241, leaving 6
    // pixels to the edge of the 295 wide box.
    QCOMPARE(fmAbout->Button1->geometry(), QRect(216, 184, 73, 25));
    QCOMPARE(fmAbout->Bevel1->geometry(), QRect(48, 176, 241, 2));
    QCOMPARE(fmAbout->Image1->geometry(), QRect(8, 8, 33, 33));
    QVERIFY(!fmAbout->Image1->pixmap().isNull());
    const Qt::WindowFlags flags = fmAbout->windowFlags();
    // With none of these title bar buttons the box is left through OK, in line with Escape being
    // ignored in aboutBoxOpensAtItsPlaceAndCloses.
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

void TestMenus::aboutBoxOpensAtItsPlaceAndCloses()
{
    // Moved well away first: the box is still expected at 300,174, so its place must not depend on
    // where the main window is.
    fmMain->move(600, 500);
    QPoint shownAt;
    bool stayedOnEscape = false;
    int result = -1;
    // Outcomes are noted here and checked after the box has closed. Escape comes first and must
    // leave it open; Return then ends the modal call, without which the key press further down
    // would not return.
    TModalAnswer answer([&](QWidget *modal) {
        shownAt = modal->pos();
        QTest::keyClick(modal, Qt::Key_Escape);
        stayedOnEscape = modal->isVisible();
        QTest::keyClick(modal, Qt::Key_Return); // presses OK
    });
    QTest::keyClick(fmMain->edMain, Qt::Key_A, Qt::ControlModifier);
    result = fmAbout->result();
    QVERIFY(answer.Answered());
    QCOMPARE(answer.ClassName(), QStringLiteral("TfmAbout"));
    QCOMPARE(shownAt, QPoint(300, 174));
    QVERIFY(stayedOnEscape);
    // 1 is QDialog::Accepted, so the box was closed through OK and not rejected.
    QCOMPARE(result, 1);
    QVERIFY(!fmAbout->isVisible());

    // Later showings open where it was last.
    fmAbout->move(320, 190);
    TModalAnswer again([&](QWidget *modal) {
        shownAt = modal->pos();
        // This time OK is pressed with the mouse, so both ways of using the button are covered.
        QTest::mouseClick(fmAbout->Button1, Qt::LeftButton);
    });
    fmMain->About1Click();
    QCOMPARE(shownAt, QPoint(320, 190));
    QCOMPARE(fmAbout->result(), 1);
    // Both forms live on after this test, so they are put back at fixed places; the first showing
    // here depends on the box being at 300,174.
    fmAbout->move(300, 174);
    fmMain->move(206, 213);
}

void TestMenus::customColoursAreNotStored()
{
    TModalAnswer answer([](QWidget *modal) {
        // Custom colours are static in QColorDialog and shared by all its dialogs. Rejecting the
        // dialog does not undo them, as the check on slot 0 below shows.
        QColorDialog::setCustomColor(0, QColor(12, 34, 56));
        Reject(modal);
    });
    fmMain->Shape1->MouseDown(Qt::LeftButton);
    QVERIFY(answer.Answered());
    QCOMPARE(QColorDialog::customColor(0), QColor(12, 34, 56)); // kept for the run
    delete new QColorDialog; // a colour dialog going away writes Qt's settings
    const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // The directory has to be there for the next check to mean something: in a missing one the
    // file would be absent in any case.
    QVERIFY(config.exists());
    QVERIFY2(!QFileInfo::exists(config.filePath(QStringLiteral("QtProject.conf"))),
        "custom colours written to the user's settings");
}

int main(int argc, char **argv)
{
    return RunWithForms<TestMenus>(argc, argv);
}

#include "tst_menus.moc"
