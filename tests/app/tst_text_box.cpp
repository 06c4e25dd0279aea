// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window's text box on its own: keys, mouse, undo, input methods and accessibility
// against Qt's line edit where that is the reference, and the ink of a long line, of which only
// the part that can show is laid out, against a layout of the whole line.
#include "app/text_box.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTextLine>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Both sides of a comparison get this one font, so a difference in position or pixels comes from
// the widgets and not from their setup.
QFont BoxFont()
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(9);
    font.setKerning(false); // so that the sum of the characters' widths is the line's width
    return font;
}

// Builds either kind of box by the same steps, so that the reference and the tested box start
// alike. A negative cursor stands for the end of the text. The box comes back shown, focused and
// painted once, which matters to tests that care what has already been measured.
template<class Box> std::unique_ptr<Box> MakeBox(const QString &text, int cursor)
{
    auto box = std::make_unique<Box>();
    box->setFont(BoxFont());
    box->setFixedSize(220, 21);
    // The limit is raised before the text is set, or a long text could be cut. The longest one
    // here has 40000 * 25 = 1,000,000 units, well below 1 << 24 = 16,777,216.
    box->setMaxLength(1 << 24);
    box->setText(text);
    // Set after the text, because setting a text moves the cursor.
    box->setCursorPosition(cursor < 0 ? static_cast<int>(text.size()) : cursor);
    box->show();
    box->activateWindow();
    box->setFocus();
    box->repaint(); // the scroll is settled by a paint
    return box;
}

// Steps: 'text' is typed; anything else is a key sequence pressed ("Shift+Left").
void Press(QWidget *box, const QStringList &steps)
{
    for (const QString &step : steps) {
        if (step.startsWith(u'\'')) {
            // Drops the two quotes: 'de' has four characters, of which mid(1, 2) leaves de.
            QTest::keyClicks(box, step.mid(1, step.size() - 2));
            continue;
        }
        const QKeySequence sequence = QKeySequence::fromString(step);
        // A step is one key with its modifiers; a sequence of several keys is refused. A failure
        // here leaves only this helper, so the calling test still runs on to its own comparison.
        QVERIFY2(sequence.count() == 1, qPrintable(step));
        const QKeyCombination key = sequence[0];
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
    }
}

// Puts everything the key tests compare into one string, in the form of the table's expected
// column, so that a single QCOMPARE shows text, cursor and selection together.
template<class Box> QString State(const Box &box)
{
    return u"%1|%2|%3"_s.arg(box.text()).arg(box.cursorPosition()).arg(box.selectedText());
}

// The pixels that are not the background, within rect.
QImage Ink(const QImage &image, const QRect &rect, QRgb background)
{
    // One bit a pixel: two inks are equal when the same pixels differ from the background,
    // whatever their shades. The result starts at (0, 0), so the pixel at rect.x() + 3 lands in
    // column 3. The rect has to lie within the image.
    QImage ink(rect.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            if (image.pixel(rect.x() + x, rect.y() + y) != background)
                ink.setPixel(x, y, 1);
    return ink;
}

} // namespace

// Each slot makes its own boxes, so no widget state passes from one test to the next; the
// clipboard and the cursor flash time belong to the whole application, and tests set what they
// need of them. The tests have three kinds of reference: a QLineEdit put through the same steps, a
// QTextLayout of the whole text, and a new TTextBox given the final text. Slots ending in _data
// fill the table for the slot of the same name, which runs once for each row.
class TTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void maxLengthCuts();
    void lineBreaksBecomeSpaces();
    void mouseLikeLineEdit();
    void doubleClickSelectsWord();
    void undoAfterMove();
    void contextMenuLikeLineEdit();
    void inputMethod();
    void accessibleAsEditableText();
    void looksLikeLineEdit_data();
    void looksLikeLineEdit();
    void inkOfWindow_data();
    void inkOfWindow();
    void editsKeepWidths_data();
    void editsKeepWidths();
    void widthsFollowFontAndEdits_data();
    void widthsFollowFontAndEdits();
    void longTextLaysOutLittle();
};

void TTextBoxTest::keys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // -1: at the end
    // Like all positions in this table, it counts UTF-16 units, not visible characters.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected"); // text|cursor|selected text
    QTest::addColumn<bool>("lineEditToo"); // the line edit does the same

    // Three emoji of two units each and two joiners, 8 units that the cursor has to cross in one
    // step.
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
    QTest::newRow("typing at the end")
        << u"abc"_s << -1 << QStringList { u"'de'"_s } << u"abcde|5|"_s << true;
    QTest::newRow("typing in the middle")
        << u"abc"_s << 1 << QStringList { u"'X'"_s, u"'Y'"_s } << u"aXYbc|3|"_s << true;
    QTest::newRow("Home and End") << u"mid"_s << 1 << QStringList { u"Home"_s, u"'<'"_s, u"End"_s, u"'>'"_s }
                                  << u"<mid>|5|"_s << true;
    // The first Right goes past the a to 1, the second past the whole family to 1 + 8 = 9.
    QTest::newRow("Right over a ZWJ family")
        << (u"a"_s + family + u"b"_s) << 0 << QStringList { u"Right"_s, u"Right"_s }
        << (u"a"_s + family + u"b|"_s + QString::number(1 + family.size()) + u"|"_s) << true;
    // The text has three units; Left goes from 3 to 1, because the accent at 2 belongs to the e.
    QTest::newRow("Left over a combining accent")
        << u"xe\u0301"_s << -1 << QStringList { u"Left"_s } << u"xe\u0301|1|"_s << true;
    QTest::newRow("Delete takes a whole character")
        << u"e\u0301x"_s << 0 << QStringList { u"Delete"_s } << u"x|0|"_s << true;
    // Backspace takes one code point, as the line edit does: a skin tone without its hand, one
    // letter of a flag, an accent without its letter.
    QTest::newRow("Backspace takes a code point")
        << u"ab\U0001F44D\U0001F3FDc"_s << -1 << QStringList { u"Backspace"_s, u"Backspace"_s }
        << u"ab\U0001F44D|4|"_s << true;
    // Four letters of two units each make 8; one Backspace leaves 6, which is a whole flag and
    // half of another.
    QTest::newRow("Backspace takes one letter of a flag")
        << u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"_s << -1 << QStringList { u"Backspace"_s }
        << u"\U0001F1E9\U0001F1EA\U0001F1EB|6|"_s << true;
    QTest::newRow("Backspace takes an accent alone")
        << u"xe\u0301"_s << -1 << QStringList { u"Backspace"_s } << u"xe|2|"_s << true;
    QTest::newRow("Shift+Right selects")
        << u"hello"_s << 0 << QStringList { u"Shift+Right"_s, u"Shift+Right"_s } << u"hello|2|he"_s << true;
    QTest::newRow("Shift+Home selects to the start")
        << u"hello"_s << 3 << QStringList { u"Shift+Home"_s } << u"hello|0|hel"_s << true;
    // Shift+End selects from 1 to 5. Shift+Left then moves the cursor to 4 while the anchor stays
    // at 1, which leaves ell.
    QTest::newRow("Shift+End then Shift+Left shrinks")
        << u"hello"_s << 1 << QStringList { u"Shift+End"_s, u"Shift+Left"_s } << u"hello|4|ell"_s << true;
    // Left and Right with a selection: where the keys are bound the Windows way (no Ctrl+K), the
    // cursor moves on from where it is; elsewhere it goes to the selection's end.
    const bool windowsKeys = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
    // The anchor is at 1 and the cursor at 5, so Left either steps on to 4 or goes to the
    // selection's near edge at 1.
    QTest::newRow("Left with a selection") << u"hello"_s << 1 << QStringList { u"Shift+End"_s, u"Left"_s }
                                           << (windowsKeys ? u"hello|4|"_s : u"hello|1|"_s) << true;
    QTest::newRow("Right with a selection") << u"hello"_s << 4 << QStringList { u"Shift+Home"_s, u"Right"_s }
                                            << (windowsKeys ? u"hello|1|"_s : u"hello|4|"_s) << true;
    QTest::newRow("typing replaces the selection")
        << u"hello"_s << -1 << QStringList { u"Shift+Left"_s, u"Shift+Left"_s, u"'p!'"_s } << u"help!|5|"_s
        << true;
    // The comma is a stop of its own: the cursor goes from 0 to 4, 7 and 9.
    QTest::newRow("Ctrl+Right by words")
        << u"one two, three"_s << 0 << QStringList { u"Ctrl+Right"_s, u"Ctrl+Right"_s, u"Ctrl+Right"_s }
        << u"one two, three|9|"_s << true;
    // The same stops backwards: from 14 to 9, 7 and 4.
    QTest::newRow("Ctrl+Left by words")
        << u"one two, three"_s << -1 << QStringList { u"Ctrl+Left"_s, u"Ctrl+Left"_s, u"Ctrl+Left"_s }
        << u"one two, three|4|"_s << true;
    QTest::newRow("Ctrl+Shift+Left selects a word")
        << u"one two"_s << -1 << QStringList { u"Ctrl+Shift+Left"_s } << u"one two|4|two"_s << true;
    QTest::newRow("Ctrl+Backspace takes a word")
        << u"one two"_s << -1 << QStringList { u"Ctrl+Backspace"_s } << u"one |4|"_s << true;
    QTest::newRow("Ctrl+Delete takes a word")
        << u"one two"_s << 0 << QStringList { u"Ctrl+Del"_s } << u"two|0|"_s << true;
    // The two letters arrive as separate key presses, yet one undo takes both back.
    QTest::newRow("undo takes back the typing")
        << u"ab"_s << -1 << QStringList { u"'cd'"_s, u"Ctrl+Z"_s } << u"ab|2|"_s << true;
    QTest::newRow("undo, then redo") << u"ab"_s << -1
                                     << QStringList { u"'cd'"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s }
                                     << u"abcd|4|"_s << true;
    // Backspaces in a row are undone together, as typed letters are.
    QTest::newRow("undo of Backspaces")
        << u"abcd"_s << -1 << QStringList { u"Backspace"_s, u"Backspace"_s, u"Ctrl+Z"_s } << u"abcd|4|"_s
        << true;
    QTest::newRow("undo gives the selection back")
        << u"hello"_s << -1 << QStringList { u"Shift+Home"_s, u"'x'"_s, u"Ctrl+Z"_s } << u"hello|0|hello"_s
        << true;
    // The letter typed after the Delete joins its undo step, so one Ctrl+Z brings back both the
    // text and its selection.
    QTest::newRow("Delete of a selection and typing: one undo")
        << u"hello"_s << -1 << QStringList { u"Shift+Home"_s, u"Delete"_s, u"'x'"_s, u"Ctrl+Z"_s }
        << u"hello|0|hello"_s << true;
    QTest::newRow("Backspace of a selection and typing: one undo")
        << u"hello"_s << -1
        << QStringList { u"Shift+Left"_s, u"Backspace"_s, u"'xy'"_s, u"Ctrl+Z"_s, u"Ctrl+Z"_s }
        << u"hello|4|o"_s << true;
    // The arrows move by what is seen: in right-to-left text the end is on the left, so Right goes
    // from 4 back to 3.
    QTest::newRow("Right in right-to-left text goes back")
        << u"\u05E9\u05DC\u05D5\u05DD"_s << -1 << QStringList { u"Right"_s }
        << u"\u05E9\u05DC\u05D5\u05DD|3|"_s << true;
    QTest::newRow("Left in right-to-left text goes on")
        << u"\u05E9\u05DC\u05D5\u05DD"_s << 0 << QStringList { u"Left"_s, u"Left"_s }
        << u"\u05E9\u05DC\u05D5\u05DD|2|"_s << true;
    QTest::newRow("Enter and Escape change nothing")
        << u"ab"_s << -1 << QStringList { u"Return"_s, u"Escape"_s } << u"ab|2|"_s << true;
}

void TTextBoxTest::keys()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(bool, lineEditToo);

    // The line edit is held to the expected state first, so a row that misstates what Qt does
    // fails here, before the box is tried.
    if (lineEditToo) {
        auto reference = MakeBox<QLineEdit>(start, cursor);
        Press(reference.get(), steps);
        QCOMPARE(State(*reference), expected);
    }
    auto box = MakeBox<TTextBox>(start, cursor);
    Press(box.get(), steps);
    QCOMPARE(State(*box), expected);
}

void TTextBoxTest::maxLengthCuts()
{
    for (bool reference : { false, true }) {
        std::unique_ptr<QWidget> owner;
        // Generic over the kind of box, so both go through the same checks. A failing QCOMPARE
        // returns from the lambda only, and the loop goes on to the other kind.
        auto check = [&](auto box) {
            box->setMaxLength(5);
            box->setText(u"abcdefg"_s);
            QCOMPARE(box->text(), u"abcde"_s);
            box->setText(u"abc"_s);
            // Typed on top of abc with a limit of 5: d and e still fit, f and g are dropped.
            QTest::keyClicks(box.get(), u"defg"_s);
            QCOMPARE(box->text(), u"abcde"_s);
        };
        if (reference)
            check(MakeBox<QLineEdit>(QString(), 0));
        else
            check(MakeBox<TTextBox>(QString(), 0));
    }
}

void TTextBoxTest::lineBreaksBecomeSpaces()
{
    // The cursor stands between the brackets, so the result also shows that nothing outside the
    // paste changed.
    auto box = MakeBox<TTextBox>(u"[]"_s, 1);
    QGuiApplication::clipboard()->setText(u"a\r\nb\nc\u2029d"_s);
    QTest::keyClick(box.get(), Qt::Key_V, Qt::ControlModifier);
    // The carriage return and line feed together give one space, not two.
    QCOMPARE(box->text(), u"[a b c d]"_s);
    // The pasted text is 7 long after the line breaks are replaced, and it went in at 1, so the
    // cursor ends at 8.
    QCOMPARE(box->cursorPosition(), 8);
    // A text set by the program goes through the same replacement as a pasted one.
    box->setText(u"x\ny"_s);
    QCOMPARE(box->text(), u"x y"_s);
}

void TTextBoxTest::mouseLikeLineEdit()
{
    const QString text = u"Type your text here, or a \u05E9\u05DC\u05D5\u05DD or two"_s;
    auto box = MakeBox<TTextBox>(text, 0);
    auto reference = MakeBox<QLineEdit>(text, 0);
    // Lets pending events of the two new windows be handled before the clicks start.
    QTest::qWait(0);
    // A click anywhere puts the cursor where the line edit puts it.
    for (int x = 0; x < 220; x += 3) {
        // The text mixes directions, so neighbouring places on the screen need not be neighbouring
        // offsets; that is why the whole width is tried in steps of 3 pixels.
        QTest::mouseClick(box.get(), Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseClick(reference.get(), Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(box->cursorPosition(), reference->cursorPosition());
    }
    // A drag selects, as far as the line shows, and past its end scrolls on.
    for (QWidget *widget : { static_cast<QWidget *>(box.get()), static_cast<QWidget *>(reference.get()) }) {
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(10, 10));
        // Built by hand to state that the left button is held during the move, which is what makes
        // it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 10), widget->mapToGlobal(QPointF(120, 10)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(120, 10));
    }
    // Without this, two empty selections would compare equal and the drag would prove nothing.
    QVERIFY(box->hasSelectedText());
    QCOMPARE(box->selectedText(), reference->selectedText());
    QCOMPARE(box->cursorPosition(), reference->cursorPosition());
    // Shift+click extends the selection.
    QTest::mouseClick(box.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 10));
    QTest::mouseClick(reference.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 10));
    QCOMPARE(box->selectedText(), reference->selectedText());
}

void TTextBoxTest::doubleClickSelectsWord()
{
    const QString text = u"one two, three"_s;
    auto box = MakeBox<TTextBox>(text, 0);
    auto reference = MakeBox<QLineEdit>(text, 0);
    // Which word lies under each place depends on the font, so the line edit's answer is the only
    // reference and no words are written out here.
    for (int x : { 5, 30, 45, 60, 80 }) {
        QTest::mouseDClick(box.get(), Qt::LeftButton, {}, QPoint(x, 10));
        QTest::mouseDClick(reference.get(), Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(box->selectedText(), reference->selectedText());
    }
}

void TTextBoxTest::undoAfterMove()
{
    // A paste, a move and a letter: undo takes back the letter alone.
    auto box = MakeBox<TTextBox>(u"ab"_s, -1);
    QGuiApplication::clipboard()->setText(u"cd"_s);
    // After the paste the text is abcd with the cursor at 4; Left takes it to 3 and the letter
    // gives abcxd. The move ends the undo step, so the letter does not join the paste.
    Press(box.get(), { u"Ctrl+V"_s, u"Left"_s, u"'x'"_s });
    QCOMPARE(box->text(), u"abcxd"_s);
    QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), u"abcd"_s);
    QTest::keyClick(box.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), u"ab"_s);
    // The text given by MakeBox is the start of the history and not a step in it.
    QVERIFY(!box->isUndoAvailable());
    // The two undone edits could still be redone at this point; setting a text drops them.
    box->setText(u"new"_s); // a new text starts a new history
    QVERIFY(!box->isRedoAvailable());
}

void TTextBoxTest::contextMenuLikeLineEdit()
{
    auto box = MakeBox<TTextBox>(u"hello"_s, -1);
    auto reference = MakeBox<QLineEdit>(u"hello"_s, -1);
    // With a part selected, entries such as Cut and Copy have something to work on, and the same
    // selection in both boxes makes their enabled states comparable.
    box->setSelection(0, 2);
    reference->setSelection(0, 2);
    // Lists the entries in menu order with their state, so a missing, misplaced or wrongly enabled
    // entry shows up in the comparison.
    const auto items = [](QMenu *menu) {
        QStringList seen;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator() && !action->menu()) // not the line edit's control characters
                seen << action->text() + (action->isEnabled() ? u" on"_s : u" off"_s);
        return seen;
    };
    // The caller owns the menus, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    const std::unique_ptr<QMenu> expected(reference->createStandardContextMenu());
    QCOMPARE(items(menu.get()), items(expected.get()));
    // Triggering the entry shows that it is connected and not merely listed. Only the start of the
    // text is matched, since a shortcut may follow the label.
    for (QAction *action : menu->actions())
        if (action->text().startsWith(u"Cu&t"_s))
            action->trigger();
    QCOMPARE(box->text(), u"llo"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"he"_s);
}

void TTextBoxTest::inputMethod()
{
    auto box = MakeBox<TTextBox>(u"ab"_s, 1);
    // Created after the text is set, so it counts only the changes made by the input method
    // events.
    QSignalSpy changes(box.get(), &TTextBox::textChanged);
    {
        QInputMethodEvent composing(u"ni"_s, {});
        QApplication::sendEvent(box.get(), &composing);
    }
    QCOMPARE(box->text(), u"ab"_s); // a composition is not text yet
    QCOMPARE(changes.count(), 0);
    // The input method needs this place during a composition to put its window of candidates by
    // the cursor.
    QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());
    {
        QInputMethodEvent commit;
        // The commit takes the place of the composition and goes in at the cursor, between a and
        // b, as a single change.
        commit.setCommitString(u"\u4F60"_s);
        QApplication::sendEvent(box.get(), &commit);
    }
    QCOMPARE(box->text(), u"a\u4F60b"_s);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(box->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    QCOMPARE(box->inputMethodQuery(Qt::ImSurroundingText).toString(), u"a\u4F60b"_s);
    {
        // Replacing the character before the cursor, as a correcting input method does.
        QInputMethodEvent correct;
        // The start is relative to the cursor: from 2, an offset of -1 and a length of 1 replace
        // the character at 1. One is removed and one added, so the cursor is at 2 again.
        correct.setCommitString(u"\u597D"_s, -1, 1);
        QApplication::sendEvent(box.get(), &correct);
    }
    QCOMPARE(box->text(), u"a\u597Db"_s);
    QCOMPARE(box->cursorPosition(), 2);
}

void TTextBoxTest::accessibleAsEditableText()
{
    auto box = MakeBox<TTextBox>(u"Hello"_s, -1);
    // Qt keeps and owns this interface; the test must not delete it.
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::EditableText);
    QVERIFY(access->state().editable);
    QAccessibleTextInterface *text = access->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 5);
    // The end offset is exclusive: 1 to 4 gives the three characters ell.
    QCOMPARE(text->text(1, 4), u"ell"_s);
    QCOMPARE(text->cursorPosition(), 5);
    // The first argument is the index of the selection, followed by its start and end.
    text->setSelection(0, 1, 3);
    QCOMPARE(box->selectedText(), u"el"_s);
    QVERIFY(text->characterRect(0).isValid());
    QAccessibleEditableTextInterface *editable = access->editableTextInterface();
    QVERIFY(editable);
    editable->insertText(5, u", world"_s);
    QCOMPARE(box->text(), u"Hello, world"_s);
    // Takes out the seven characters of "Hello, ", up to but not including offset 7.
    editable->deleteText(0, 7);
    QCOMPARE(box->text(), u"world"_s);
    QCOMPARE(access->text(QAccessible::Value), u"world"_s);
}

void TTextBoxTest::looksLikeLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::newRow("left to right") << u"Welcome to the Lumiweft."_s << false;
    QTest::newRow("focused, cursor at the end") << u"Welcome to the Lumiweft."_s << true;
    QTest::newRow("right to left") << u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"_s << false;
    QTest::newRow("mixed") << u"abc \u05E9\u05DC\u05D5\u05DD 123"_s << false;
    // 100 characters do not fit into 220 pixels, so this row also compares how far the two boxes
    // scroll.
    QTest::newRow("scrolled to the end") << u"Welcome to the Lumiweft. "_s.repeated(4) << true;
    QTest::newRow("empty, focused") << QString() << true;
}

// A short text, which is laid out whole, looks as it does in a line edit: frame, text, cursor.
void TTextBoxTest::looksLikeLineEdit()
{
    QFETCH(QString, text);
    QFETCH(bool, focused);
    auto box = MakeBox<TTextBox>(text, -1);
    auto reference = MakeBox<QLineEdit>(text, -1);
    // MakeBox gives the focus to each box it makes, so the rows without it have to take it away
    // again.
    if (!focused) {
        box->clearFocus();
        reference->clearFocus();
    }
    // This applies to the whole application, so one call serves both boxes; a blinking cursor
    // could be visible in one picture and not in the other.
    QApplication::setCursorFlashTime(0); // the cursor shown steadily
    box->repaint();
    reference->repaint();
    // Both pictures get the same format, so the comparison is about colours and not about how they
    // are stored.
    const QImage a = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage b = reference->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(a, b);
}

void TTextBoxTest::inkOfWindow_data()
{
    QTest::addColumn<QString>("unit");
    // Counted in units so that a row need not know their length: 60 units of 25 characters put the
    // cursor at 1500 of 3000.
    QTest::addColumn<int>("cursorAt"); // where the cursor stands, in units from the start
    QTest::newRow("left to right, at the end") << u"Welcome to the Lumiweft. "_s << -1;
    QTest::newRow("left to right, in the middle") << u"Welcome to the Lumiweft. "_s << 60;
    QTest::newRow("right to left, at the end")
        << u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "_s << -1;
    QTest::newRow("right to left, in the middle")
        << u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "_s << 70;
    QTest::newRow("mixed") << u"abc \u05E9\u05DC\u05D5\u05DD 123 "_s << -1;
    QTest::newRow("mixed, in the middle") << u"abc \u05E9\u05DC\u05D5\u05DD 123 "_s << 50;
}

// The part of a long line that shows is drawn exactly as a layout of the whole line would draw it
// at the same scroll: only the window around it is laid out, in visual order within it.
void TTextBoxTest::inkOfWindow()
{
    QFETCH(QString, unit);
    QFETCH(int, cursorAt);
    const QString text = unit.repeated(120);
    auto box = MakeBox<TTextBox>(text, cursorAt < 0 ? -1 : static_cast<int>(unit.size()) * cursorAt);
    box->clearFocus(); // no cursor in the picture
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto [from, to] = box->laidOutRange();
    // For the unit of 25 characters the text has 3000, so fewer than 750 may be laid out. Without
    // this limit, a box that laid out everything would pass the comparison below.
    QVERIFY2(to - from < text.size() / 4, "the whole line was laid out");

    QImage whole(shown.size(), QImage::Format_RGB32);
    const QRgb base = box->palette().base().color().rgb();
    whole.fill(base);
    // The reference has no window: it lays out the whole text with the box's font and takes the
    // box's scroll as given, so any misplacement by the window shows as different ink.
    QTextLayout layout(text, box->font());
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Every unit ends in a space, so the line's width has to include the last one for the two to
    // agree at the end.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    // No width is set on the line, so the text is not wrapped and all of it goes on this one.
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRect lineRect = box->lineRect();
    {
        QPainter painter(&whole);
        painter.setPen(box->palette().text().color());
        // The layout places the top of the line, while the two have to agree on the baseline. A
        // fallback font can make the line's ascent larger than the box font's: with 14 against 12,
        // the line is drawn 2 pixels higher.
        layout.draw(&painter,
            QPointF(lineRect.x() - box->horizontalScroll(),
                lineRect.y() - (qRound(line.ascent()) - box->fontMetrics().ascent())));
    }
    // The cursor's place scrolled into view, and the same ink there.
    const QRect visible = lineRect;
    QVERIFY(Ink(shown, visible, base) == Ink(whole, visible, base));
    QVERIFY(!Ink(whole, visible, base).isNull());
}

void TTextBoxTest::editsKeepWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::newRow("a letter near the start")
        << u"Welcome to the Lumiweft. "_s.repeated(200) << 3 << u"x"_s << 0;
    // The accent has no place of its own; it changes the character before it, so measuring only
    // what was inserted would not be enough.
    QTest::newRow("a combining accent joins the letter before")
        << u"Welcome to the Lumiweft. "_s.repeated(200) << 3 << u"\u0301"_s << 0;
    // Offset 4 is 2 for ab and 2 for one letter, inside the first flag. A letter put there pairs
    // up all the following ones anew, so the change reaches to the end of the 300 flags.
    QTest::newRow("a flag in a run of flags")
        << (u"ab"_s + u"\U0001F1E9\U0001F1EA"_s.repeated(300) + u"Welcome"_s.repeated(300)) << 4
        << u"\U0001F1EB"_s << 0;
    // A unit is 2 + 4 + 1 + 1 = 8 long, so offset 9 falls between the second e and its accent.
    QTest::newRow("a character taken back")
        << u"e\u0301\U0001F44D\U0001F3FD\u4E2D "_s.repeated(300) << 9 << QString() << 2;
}

// After an edit, every character stands where it stands in a box given the edited text afresh.
void TTextBoxTest::editsKeepWidths()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    auto edited = MakeBox<TTextBox>(text, at);
    if (!typed.isEmpty())
        edited->insert(typed);
    for (int k = 0; k < backspaces; ++k)
        edited->backspace();
    // Moves without selecting, so the cursor stands where MakeBox puts it in the fresh box; the
    // repaint then settles the scroll as it does there.
    edited->end(false);
    edited->repaint();
    auto fresh = MakeBox<TTextBox>(edited->text(), -1);
    QCOMPARE(edited->cursorRect(), fresh->cursorRect());
    QCOMPARE(edited->horizontalScroll(), fresh->horizontalScroll());
    // Samples the line rather than checking every offset. 97 is no multiple of the repeated units'
    // lengths, so the samples fall on different characters within them.
    for (int offset = 0; offset < edited->text().size(); offset += 97)
        QCOMPARE(edited->characterRect(offset), fresh->characterRect(offset));
}

// The running widths are measured when first read: whatever comes before that (a font, an
// edit) or after it (a new font), the characters stand where a box given the end state afresh
// puts them.
enum class TBefore { FontAfterText, FontAfterRead, EditBeforeMeasure };
// Lets the enum be the type of a column in the test table.
Q_DECLARE_METATYPE(TBefore)

void TTextBoxTest::widthsFollowFontAndEdits_data()
{
    QTest::addColumn<TBefore>("before");
    QTest::newRow("a font set after the text") << TBefore::FontAfterText;
    QTest::newRow("a font set after the widths were read") << TBefore::FontAfterRead;
    QTest::newRow("an edit before anything is measured") << TBefore::EditBeforeMeasure;
}

void TTextBoxTest::widthsFollowFontAndEdits()
{
    QFETCH(TBefore, before);
    // Long enough that only a window of it is laid out and the running widths place the rest.
    const QString text = u"Welcome to the Lumiweft, \u00e9\u4e2d\U0001F44D. "_s.repeated(300);
    // Set up by hand, because MakeBox paints the box, and the order of font, text, edit and first
    // measurement is what this test varies.
    auto box = std::make_unique<TTextBox>();
    QFont other(u"DejaVu Serif"_s);
    other.setPointSize(15);
    // All three cases end with BoxFont, the font of the fresh box; the two about fonts start with
    // a larger one that has to leave no trace.
    box->setFont(before == TBefore::EditBeforeMeasure ? BoxFont() : other);
    box->setFixedSize(220, 21);
    box->setMaxLength(1 << 24);
    box->setText(text);
    if (before == TBefore::FontAfterText)
        box->setFont(BoxFont());
    if (before == TBefore::EditBeforeMeasure) {
        box->setCursorPosition(40);
        // Inserted before the box is shown or painted, so the text changes while no paint has
        // asked for a width.
        box->insert(u"\U0001F1E9\U0001F1EAxyz"_s);
    }
    if (before == TBefore::FontAfterRead) {
        // Offset 9000 lies near the end of the 300 * 31 = 9300 units, so nearly all of the line
        // comes before it. The call is made for its effect only, hence the cast.
        static_cast<void>(box->characterRect(9000)); // the widths measured in the larger font
        box->setFont(BoxFont());
    }
    box->end(false);
    box->show();
    box->repaint();
    auto fresh = MakeBox<TTextBox>(box->text(), -1);
    QCOMPARE(box->cursorRect(), fresh->cursorRect());
    QCOMPARE(box->horizontalScroll(), fresh->horizontalScroll());
    for (int offset = 0; offset < box->text().size(); offset += 89)
        QCOMPARE(box->characterRect(offset), fresh->characterRect(offset));
    // The checks so far go from an offset to a place; this one goes from a place to an offset, at
    // the start of the line. Both boxes are painted again first, so that the scroll has followed
    // the cursor.
    box->home(false);
    fresh->home(false);
    box->repaint();
    fresh->repaint();
    QCOMPARE(box->cursorPositionAt(QPoint(150, 10)), fresh->cursorPositionAt(QPoint(150, 10)));
}

void TTextBoxTest::longTextLaysOutLittle()
{
    // 40000 * 25 gives a text of 1,000,000 units, of which fewer than 500 may be laid out.
    const QString text = u"Welcome to the Lumiweft. "_s.repeated(40000);
    auto box = MakeBox<TTextBox>(text, -1);
    QTest::keyClicks(box.get(), u"!"_s);
    QCOMPARE(box->text().size(), text.size() + 1);
    const auto [from, to] = box->laidOutRange();
    // The cursor is behind the typed letter, so the window has to reach the end of the text.
    QVERIFY(to == box->text().size());
    QVERIFY(to - from < 500);
    QTest::keyClick(box.get(), Qt::Key_Home);
    // Asked for right after the key, with no repaint in between: the range has to follow the
    // cursor from one end of the text to the other.
    QCOMPARE(box->laidOutRange().first, 0);
    QVERIFY(box->laidOutRange().second < 500);
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TTextBoxTest)
#include "tst_text_box.moc"
