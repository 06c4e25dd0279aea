// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text_box.h"

#include "app/probe.h"
#include "text/characters.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A line edit's margins inside its contents rectangle.
constexpr int HorizontalMargin = 2;
// At most this many characters are laid out at once, however narrow they are.
constexpr qsizetype MaxWindowCharacters = 4096;
// Characters looked at past an edit to find where the split of the text meets the old one again.
constexpr qsizetype MeetingLookahead = 64;

// CR, LF, vertical tab, form feed, NEL, and the line and paragraph separators count as breaks.
// OneLine relies on CR and LF both being in the list to handle their pair.
bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

// One line: every line break a space, a CR LF pair one space.
QString OneLine(QString text)
{
    // Text without a break, the usual case for typed input, goes back as it came, without building
    // a second string.
    if (std::none_of(text.cbegin(), text.cend(), IsLineBreak))
        return text;
    QString joined;
    // The result is never longer than the input, so one reservation is enough.
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR is dropped just when an LF follows it, so "a\r\nb" becomes "a b", while "a\r\r\nb"
        // keeps two spaces: one for the first CR and one for the pair.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows stands for both
        joined += IsLineBreak(text[i]) ? QChar(u' ') : text[i];
    }
    return joined;
}

// The first units of text that fit in room, never ending between the halves of a surrogate pair.
QString FitInto(QString text, qsizetype room)
{
    // A full box gives a room of 0, and the caller then gets an empty string instead of reading
    // text[-1] below.
    if (room <= 0)
        return QString();
    if (text.size() <= room)
        return text;
    // With room 3 and the units a, b, D83D, DE00, the unit at index 2 is a high surrogate, so the
    // cut moves back to 2 and the emoji is left out whole.
    if (QChar::isHighSurrogate(text[room - 1].unicode()))
        --room;
    text.truncate(room);
    return text;
}

// Positions outside the text answer false, which lets SafeMeeting ask about pos - 2 at the start
// of the text without a test of its own.
bool IsRegionalIndicatorAt(QStringView text, qsizetype pos)
{
    // U+1F1E6..U+1F1FF: D83C DDE6..DDFF
    return pos >= 0 && pos + 1 < text.size() && text[pos].unicode() == 0xD83C
        && text[pos + 1].unicode() >= 0xDDE6 && text[pos + 1].unicode() <= 0xDDFF;
}

// A boundary after which the split of a text depends on nothing before it: anything but the
// inside of a run of regional indicators, whose pairs count from the run's start.
bool SafeMeeting(QStringView text, qsizetype pos)
{
    // In a run of four indicators (8 units, two flags) offset 4 has an indicator on either side,
    // so it is not a safe place to meet: an edit earlier in the run could pair them differently.
    // Offset 0 of the run is safe, since nothing two units before it is an indicator.
    return !(IsRegionalIndicatorAt(text, pos) && IsRegionalIndicatorAt(text, pos - 2));
}

// QMenu shows what follows a tab in its shortcut column without binding the key. The keys
// themselves are handled in keyPressEvent, so the menu cannot trigger an action a second time.
QString WithShortcut(const QString &caption, QKeySequence::StandardKey key)
{
    const QKeySequence sequence(key);
    return sequence.isEmpty() ? caption : caption + u'\t' + sequence.toString(QKeySequence::NativeText);
}

// Whether Left and Right with a selection move the cursor within it (the Windows way) or to its
// end: desktops other than Windows have Ctrl+K, which only they bind.
bool WindowsKeys()
{
    return QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
}

// Decides whether a key press types something. Both event, when it claims a key from the
// shortcuts, and keyPressEvent, when it inserts the text, ask here, so the two agree on what
// counts as typing.
bool AcceptableText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Ctrl and Ctrl+Shift alone mean a command even if the key carries text. Ctrl together with
    // Alt passes, because some keyboard layouts report AltGr that way and type characters with it.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // The first unit decides for the whole string. Private use characters are let in by name, as
    // isPrint refuses them.
    const QChar c = text.at(0);
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    // A high surrogate is not printable by itself, so characters beyond U+FFFF are recognised by
    // their complete pair. A lone half is refused.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

// Accessibility: the text box as editable text.
QAccessibleInterface *TextBoxFactory(const QString &className, QObject *object);
} // namespace

// Presents the box to assistive technology. Offsets are UTF-16 positions in FText, the same units
// as FCursor and FAnchor, so they pass through without conversion. Reads go straight to the box's
// state, and changes go through the box's own methods, so the signals, the undo history and the
// layout follow as they do for the keyboard.
class TTextBoxAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TTextBoxAccessible(TTextBox *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    { }
    // The cast holds because TextBoxFactory creates this interface for objects reported as
    // TTextBox and for nothing else.
    TTextBox *Box() const { return static_cast<TTextBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Each base has its own address inside the object, so the pointer must be cast to the
        // exact interface before it becomes void*. Returning plain this would hand out the wrong
        // base.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        // Setting the value replaces the text through setText, which also empties the undo
        // history. The replaceText below leaves an edit that can be undone.
        if (t == QAccessible::Value)
            Box()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The box has at most one selection, so an index other than 0 has nothing to report and
        // both offsets stay 0. Without this test the -1 of selectionStart would leak out.
        if (selectionIndex != 0 || !Box()->hasSelectedText())
            return;
        *startOffset = Box()->selectionStart();
        *endOffset = Box()->selectionEnd();
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // A range given backwards yields a negative length, which the box's setSelection accepts:
        // the cursor ends at endOffset and the anchor at startOffset.
        if (selectionIndex == 0)
            Box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // A reversed range is answered here because mid takes a negative length to mean everything
        // up to the end of the text.
        if (startOffset > endOffset)
            return QString();
        return Box()->FText.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->FText.size()); }
    QRect characterRect(int offset) const override
    {
        // The box answers in its own coordinates, while the accessibility interface wants screen
        // coordinates.
        const QRect r = Box()->characterRect(offset);
        return r.translated(Box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = Box()->mapFromGlobal(point);
        // A point outside the box has no offset. cursorPositionAt would otherwise return the
        // nearest position for it.
        if (!Box()->rect().contains(local))
            return -1;
        return Box()->cursorPositionAt(local);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Box()->setCursorPosition(endIndex);
        Box()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        // The text carries no formatting of its own, so the attribute string is empty and the run
        // has no length.
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // deleteText and insertText are both special cases of this: the first with nothing to insert,
    // the second with an empty range.
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        const auto size = Box()->FText.size();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, size);
        // The lower limit is start, not 0, so a reversed range turns into an insertion at start
        // instead of a negative length.
        const qsizetype end = std::clamp<qsizetype>(endOffset, start, size);
        // Together with the kind Other, whose edits never join another, this makes each change
        // from assistive technology an undo step of its own.
        Box()->Separate();
        Box()->Replace(start, end - start, text, TTextBox::TEditKind::Other);
    }
};

namespace {
// Qt offers each class name of an object's hierarchy to the installed factories in turn. Returning
// null leaves the object to other factories. The new interface passes to Qt's accessibility cache,
// which deletes it.
QAccessibleInterface *TextBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TTextBox") && object && object->isWidgetType())
        return new TTextBoxAccessible(static_cast<TTextBox *>(object));
    return nullptr;
}
} // namespace

TTextBox::TTextBox(QWidget *parent)
    : QWidget(parent)
{
    // The initialiser of a static local runs once per process, so the factory is installed with
    // the first box, however many are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(TextBoxFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no composition events, and inputMethodEvent would
    // not be called.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt may merge waiting key presses into one event with several characters. keyPressEvent
    // inserts the whole of event->text(), so none of them are lost.
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    // The control type tells the style that this behaves as a line edit when it works out the
    // spacing between widgets in a layout.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    setInputMethodHints(Qt::ImhNone);
}

TTextBox::~TTextBox() = default;

// --- The text -------------------------------------------------------------------------------

void TTextBox::setText(const QString &text)
{
    // The composition sits at the old cursor, which means nothing in the new text, so it has to go
    // before the text is replaced.
    CommitPreedit();
    const QString line = FitInto(OneLine(text), FMaxLength);
    // The recorded edits hold positions in the old text, and applying them to the new one would
    // corrupt it. The history is emptied even if the new text turns out to be the same.
    FHistory.clear();
    FUndoState = 0;
    FSeparate = false;
    const bool changed = line != FText;
    const QString before = FText;
    if (changed)
        ResetText(line);
    // ResetText leaves FCursor and FAnchor as they were, possibly past the end of a shorter text.
    // They are put right here, before any signal goes out.
    SetCursorAndAnchor(FText.size(), FText.size());
    // Setting the same text again moves the cursor to the end but does not emit textChanged, so
    // two objects that copy each other's text do not loop.
    if (changed) {
        if (QAccessible::isActive()) {
            QAccessibleTextUpdateEvent event(this, 0, before, FText);
            QAccessible::updateAccessibility(&event);
        }
        emit textChanged(FText);
    }
    update();
}

void TTextBox::clear()
{
    // Goes through a recorded removal, so clearing can be undone, unlike setText with an empty
    // string. An empty box has no selection to remove, and nothing is recorded.
    selectAll();
    RemoveSelection(TEditKind::Other);
}

void TTextBox::setMaxLength(int length)
{
    // A negative length is taken as 0, which keeps the room computed in Replace meaningful.
    FMaxLength = std::max(0, length);
    // Passing the text through setText cuts it to the new limit, between characters' surrogate
    // halves if need be, and drops the history, whose edits could bring back a text longer than
    // allowed.
    if (FText.size() > FMaxLength)
        setText(FText);
}

// Replaces the text and what is derived from it: character bounds and direction at once, widths
// and layout when next needed. The cursor is not touched, so the caller must set it before
// anything reads it.
void TTextBox::ResetText(const QString &text)
{
    FText = text;
    FBounds = EditableCharacterBounds(FText);
    FRightToLeft = FText.isRightToLeft();
    FPrefix.clear(); // measured when first read
    FLayout.reset();
}

// Records an edit and carries it out. Typing, deletion, paste and input methods end here. undo and
// redo call ApplyChange directly, since they replay edits and must not record new ones. After the
// change the cursor stands behind the inserted text with no selection.
void TTextBox::Replace(qsizetype pos, qsizetype length, QString text, TEditKind kind, bool edited)
{
    CommitPreedit();
    pos = std::clamp<qsizetype>(pos, 0, FText.size());
    length = std::clamp<qsizetype>(length, 0, FText.size() - pos);
    // The room counts the characters about to go: with a limit of 10, a text of 8 and 3 of them
    // replaced, 10 - (8 - 3) = 5 may come in. Line breaks are reduced first, so a CR LF pair uses
    // one place.
    text = FitInto(OneLine(std::move(text)), FMaxLength - (FText.size() - length));
    // Typing into a full box ends here without a history entry or a signal.
    if (length == 0 && text.isEmpty())
        return;

    TEdit edit;
    edit.Pos = pos;
    edit.Removed = FText.mid(pos, length);
    edit.Inserted = text;
    edit.CursorBefore = FCursor;
    edit.AnchorBefore = FAnchor;
    edit.Kind = kind;
    // FUndoState counts the edits in force, so those after it had been undone. A new edit makes
    // them impossible to redo, and they are dropped before back() is looked at.
    FHistory.resize(FUndoState);
    bool merged = false;
    if (!FSeparate && !FHistory.empty() && FHistory.back().Kind == TEditKind::Selection
        && kind == TEditKind::Insert && length == 0 && FHistory.back().Pos == pos) {
        // Typing where a selection was just taken away: one edit, which undo takes back whole.
        FHistory.back().Inserted = text;
        // As an Insert edit it can now grow by the rule below, so the letters typed next join it
        // too. The removed text and the cursor and anchor from before the removal stay in it.
        FHistory.back().Kind = TEditKind::Insert;
        merged = true;
    } else if (!FSeparate && !FHistory.empty() && FHistory.back().Kind == kind) {
        // A run of the same kind grows one edit, provided it continues exactly where the last one
        // stopped. The cursor and anchor kept are those from before the first of the run.
        TEdit &last = FHistory.back();
        if (kind == TEditKind::Insert && length == 0 && last.Pos + last.Inserted.size() == pos) {
            // Typing "a" at 4 leaves an edit that ends at 4 + 1 = 5, so a "b" typed at 5 joins it
            // and undo removes "ab" at once.
            last.Inserted += text;
            merged = true;
        } else if (kind == TEditKind::Remove && text.isEmpty() && last.Inserted.isEmpty()
            && pos + length == last.Pos) {
            // Backspace runs leftwards. After the c of "abc" is removed at 2, removing b has pos 1
            // and length 1, and 1 + 1 meets the last position 2. The edit becomes "bc" at 1, so
            // the new piece goes in front.
            last.Removed.prepend(edit.Removed);
            last.Pos = pos;
            merged = true;
        } else if (kind == TEditKind::Delete && text.isEmpty() && last.Inserted.isEmpty()
            && pos == last.Pos) {
            // Forward deletion stays at one position while the text moves up to it, so each
            // removed piece belongs behind the ones before.
            last.Removed += edit.Removed;
            merged = true;
        }
    }
    if (!merged)
        FHistory.push_back(std::move(edit));
    // The newest edit is always in force after a change, whether it was merged or added.
    FUndoState = FHistory.size();
    // Nothing may join an edit of kind Other. For the other kinds this also lifts a separation set
    // earlier, so a new run can begin with this edit.
    FSeparate = kind == TEditKind::Other;

    // Read again from the text, because edit may have been moved into the history by now, and
    // before ApplyChange overwrites it.
    const QString removed = FText.mid(pos, length);
    ApplyChange(pos, length, text);
    if (!removed.isEmpty())
        NotifyRemove(pos, removed);
    if (!text.isEmpty())
        NotifyInsert(pos, text);
    // The cursor is moved before the text signals, so a slot connected to them finds text and
    // cursor in agreement.
    SetCursorAndAnchor(pos + text.size(), pos + text.size());
    ShowCursorNow();
    if (edited)
        emit textEdited(FText);
    emit textChanged(FText);
    update();
}

// Changes the text and brings the bounds, direction and running widths up to date by working near
// the edit, so a key press in a very long text does not measure it all again. It records nothing,
// emits nothing and leaves the cursor alone. Replace, undo and redo do that around it.
void TTextBox::ApplyChange(qsizetype pos, qsizetype length, const QString &text)
{
    const qsizetype before = CharacterCountNow();
    // The characters from the one before the edit's on may change; those before it stay.
    const qsizetype first = std::max<qsizetype>(0, CharacterAt(pos) - 1);
    // The old bounds are kept for just this stretch, to compare with the new ones after FBounds
    // has been updated in place.
    const qsizetype keptUpTo = std::min(before, CharacterAt(pos + length) + MeetingLookahead);
    const std::vector<qsizetype> oldBounds(FBounds.begin() + first, FBounds.begin() + keptUpTo + 1);
    const QString old = FText;
    FText.replace(pos, length, text);
    UpdateCharacterBounds(FBounds, old, FText);
    const qsizetype after = CharacterCountNow();
    const qsizetype delta = text.size() - length;

    // Where the new split meets the old one again: old character j and new character m start at
    // the same place of the unchanged tail.
    qsizetype oldMeet = before;
    // If no meeting is found, both stay at the ends, and everything from first on is measured
    // again: slower, but still correct.
    qsizetype newMeet = after;
    for (qsizetype j = first; j <= keptUpTo; ++j) {
        const qsizetype value = oldBounds[static_cast<std::size_t>(j - first)];
        // Bounds before the end of the replaced range do not belong to the unchanged tail and have
        // no counterpart in the new text.
        if (value < pos + length)
            continue;
        const qsizetype moved = value + delta;
        const auto found = std::lower_bound(FBounds.begin() + first, FBounds.end(), moved);
        // Inserting x after the a of "abc": old bound 1 moves to 2, which is also a new bound, so
        // oldMeet is 1 and newMeet is 2. The characters measured again are a and x.
        if (found != FBounds.end() && *found == moved && SafeMeeting(FText, moved)) {
            oldMeet = j;
            newMeet = found - FBounds.begin();
            break;
        }
    }

    // A scan up to the first letter with a direction: at once for almost every text.
    FRightToLeft = FText.isRightToLeft();
    // The running widths follow, unless they are still to be measured whole.
    FLayout.reset();
    // Empty sums mean not measured yet. MeasureAll will then read the new text whole, so there is
    // nothing to adjust.
    if (FPrefix.empty())
        return;
    std::vector<std::int64_t> widths;
    widths.reserve(static_cast<std::size_t>(newMeet - first));
    // The characters from first up to the meeting point are the ones whose shape may have changed.
    // Most of their widths come from the caches of CharacterWidth.
    for (qsizetype k = first; k < newMeet; ++k)
        widths.push_back(CharacterWidth(QStringView(FText).mid(FBounds[k], FBounds[k + 1] - FBounds[k])));
    // Taken before the insertion or removal below moves the entries, as shift is worked out from
    // it.
    const std::int64_t oldBase = FPrefix[static_cast<std::size_t>(oldMeet)];
    const qsizetype grow = newMeet - oldMeet;
    if (FPrefix.capacity() < FBounds.size())
        FPrefix.reserve(FBounds.capacity()); // the characters took more room: the sums take as much
    const auto at = FPrefix.begin() + first + 1;
    // The vector is brought to the new number of characters first. What the entries up to newMeet
    // hold in between does not matter, since the loop below writes them all.
    if (grow > 0)
        FPrefix.insert(at, static_cast<std::size_t>(grow), 0);
    else if (grow < 0)
        FPrefix.erase(at, at - grow);
    std::int64_t sum = FPrefix[static_cast<std::size_t>(first)];
    for (std::size_t i = 0; i < widths.size(); ++i)
        FPrefix[static_cast<std::size_t>(first) + 1 + i] = sum += widths[i];
    // The tail kept its characters, so its sums differ by one constant. In the example of x put
    // into "abc" the shift is the width of x, added to the sums behind b and c. The sums are
    // integers, so repeated edits add no rounding error.
    const std::int64_t shift = FPrefix[static_cast<std::size_t>(newMeet)] - oldBase;
    if (shift != 0)
        for (auto k = static_cast<std::size_t>(newMeet) + 1; k < FPrefix.size(); ++k)
            FPrefix[k] += shift;
}

// The index of the character that holds pos. With bounds 0, 1, 3, position 2 lies in character 1.
// The end of the text has no character of its own and gives the last one, and an empty text gives
// 0, so callers that care about the end must test for it.
qsizetype TTextBox::CharacterAt(qsizetype pos) const
{
    const auto it = std::upper_bound(FBounds.begin(), FBounds.end(), pos);
    const qsizetype k = (it - FBounds.begin()) - 1;
    return std::clamp<qsizetype>(k, 0, std::max<qsizetype>(0, CharacterCountNow() - 1));
}

// The first boundary strictly after pos, or the end of the text when there is none.
qsizetype TTextBox::NextBoundary(qsizetype pos) const
{
    const auto it = std::upper_bound(FBounds.begin(), FBounds.end(), pos);
    return it == FBounds.end() ? FText.size() : *it;
}

// The last boundary strictly before pos, or 0. Called with pos + 1 it therefore gives the boundary
// at or before pos, which the word movements and PositionAtX use to get out of the middle of a
// character.
qsizetype TTextBox::PreviousBoundary(qsizetype pos) const
{
    const auto it = std::lower_bound(FBounds.begin(), FBounds.end(), pos);
    return it == FBounds.begin() ? 0 : *(it - 1);
}

// Words as a line edit finds them: runs of anything but white space and the separators below.
bool TTextBox::AtWordSeparator(qsizetype pos) const
{
    // Callers check that pos is inside the text first, as at() requires it. The underscore is not
    // listed, so "a_b" is one word.
    switch (FText.at(pos).unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

// Skips one run, either of separators or of word characters, and then the white space behind it.
// In "foo, bar" it goes from 0 to 3, from there past the comma and the space to 5, and then to the
// end at 8.
qsizetype TTextBox::NextWord(qsizetype pos) const
{
    const qsizetype size = FText.size();
    const auto space = [this](qsizetype at) { return FText.at(at).isSpace(); };
    if (pos < size && AtWordSeparator(pos)) {
        ++pos;
        while (pos < size && AtWordSeparator(pos))
            ++pos;
    } else {
        while (pos < size && !space(pos) && !AtWordSeparator(pos))
            ++pos;
    }
    while (pos < size && space(pos))
        ++pos;
    // The scan goes by single UTF-16 units, so its result is brought back to a character boundary.
    return pos >= size ? size : PreviousBoundary(pos + 1);
}

// The mirror of NextWord: white space first, then one run. In "foo, bar" it goes from 5 over the
// space and the comma to 3, and then to 0.
qsizetype TTextBox::PreviousWord(qsizetype pos) const
{
    const auto space = [this](qsizetype at) { return FText.at(at).isSpace(); };
    while (pos > 0 && space(pos - 1))
        --pos;
    if (pos > 0 && AtWordSeparator(pos - 1)) {
        while (pos > 0 && AtWordSeparator(pos - 1))
            --pos;
    } else {
        while (pos > 0 && !space(pos - 1) && !AtWordSeparator(pos - 1))
            --pos;
    }
    return pos <= 0 ? 0 : PreviousBoundary(pos + 1);
}

void TTextBox::SelectWordAt(qsizetype pos)
{
    // Looking back from one place further on finds the word that starts at pos. In "one two" at 4,
    // PreviousWord(5) gives 4, where PreviousWord(4) would give 0 and select the wrong word.
    qsizetype next = pos + 1;
    if (next > FText.size())
        --next;
    const qsizetype start = PreviousWord(next);
    qsizetype finish = NextWord(start);
    // NextWord also passes the space behind the word, which should not be selected: in "one two"
    // at 1 the finish goes back from 4 to 3.
    while (finish > pos && finish > 0 && FText.at(finish - 1).isSpace())
        --finish;
    // The first move drops the anchor at the start of the word, and the second stretches the
    // selection from there to its end.
    MoveCursor(start, false);
    MoveCursor(finish, true);
}

// --- Widths ---------------------------------------------------------------------------------

std::int64_t TTextBox::Measure(QStringView character) const
{
    return std::llround(QFontMetricsF(font()).horizontalAdvance(character.toString()) * 64);
}

// Three caches in order of speed: an array for units below 256, a table keyed by a number for up
// to three units, and one keyed by the string for longer characters such as flags, which take four
// units. The widths belong to the current font, and ForgetWidths must run when it changes.
std::int64_t TTextBox::CharacterWidth(QStringView character) const
{
    if (character.size() == 1 && character[0].unicode() < 256) {
        const auto c = character[0].unicode();
        if (!FLatinKnown[c]) {
            FLatinWidths[c] = static_cast<std::int32_t>(Measure(character));
            FLatinKnown[c] = true;
        }
        return FLatinWidths[c];
    }
    if (character.size() <= 3) {
        // The size sits above three fields of 16 bits, so different characters cannot share a key.
        // The pair D83D DE00 gives 0x0002'0000'DE00'D83D, and the size tells a single unit from
        // the same unit followed by U+0000.
        quint64 key = static_cast<quint64>(character.size()) << 48;
        for (qsizetype i = 0; i < character.size(); ++i)
            key |= static_cast<quint64>(character[i].unicode()) << (16 * i);
        auto it = FShortWidths.constFind(key);
        if (it == FShortWidths.constEnd())
            it = FShortWidths.insert(key, static_cast<std::int32_t>(Measure(character)));
        return *it;
    }
    const QString key = character.toString();
    auto it = FLongWidths.constFind(key);
    if (it == FLongWidths.constEnd())
        it = FLongWidths.insert(key, static_cast<std::int32_t>(Measure(character)));
    return *it;
}

// Fills FPrefix so that entry k is the width of the first k characters, and the last entry that of
// the whole line. There is one entry more than there are characters, even for an empty text, so an
// empty vector can safely stand for not measured.
void TTextBox::MeasureAll() const
{
    const qsizetype count = CharacterCountNow();
    // As much room to grow as the characters have: typing never moves the sums whole.
    FPrefix.clear();
    FPrefix.reserve(FBounds.capacity());
    FPrefix.resize(static_cast<std::size_t>(count) + 1, 0);
    std::int64_t sum = 0;
    const QStringView text(FText);
    for (qsizetype k = 0; k < count; ++k)
        FPrefix[static_cast<std::size_t>(k) + 1] = sum
            += CharacterWidth(text.mid(FBounds[k], FBounds[k + 1] - FBounds[k]));
}

// Needed after a change of font or style, as the caches, the sums and the layout were all made
// with the old font. Clearing just the sums would fill them again from outdated widths.
void TTextBox::ForgetWidths()
{
    FLatinKnown.fill(false);
    FShortWidths.clear();
    FLongWidths.clear();
    FPrefix.clear(); // measured again when next read
    FLayout.reset();
}

// --- Cursor and selection -------------------------------------------------------------------

void TTextBox::SetCursorAndAnchor(qsizetype cursor, qsizetype anchor)
{
    cursor = std::clamp<qsizetype>(cursor, 0, FText.size());
    anchor = std::clamp<qsizetype>(anchor, 0, FText.size());
    const qsizetype oldCursor = FCursor;
    const bool hadSelection = FCursor != FAnchor;
    const qsizetype oldStart = std::min(FCursor, FAnchor), oldEnd = std::max(FCursor, FAnchor);
    FCursor = cursor;
    FAnchor = anchor;
    // A bare cursor moving from 3 to 4 changes start and end too, but there was no selection
    // before or after, so it is not reported. Swapping cursor and anchor leaves both ends in place
    // and is not reported as a selection change either.
    const bool selectionMoved = (FCursor != FAnchor || hadSelection)
        && (oldStart != std::min(FCursor, FAnchor) || oldEnd != std::max(FCursor, FAnchor));
    if (selectionMoved) {
        NotifySelection();
        emit selectionChanged();
    }
    if (oldCursor != FCursor) {
        NotifyCursor();
        emit cursorPositionChanged(static_cast<int>(oldCursor), static_cast<int>(FCursor));
    }
    // Tells the input method to ask for the cursor's rectangle and the text around it again, so
    // its candidate window follows.
    updateMicroFocus();
    update();
}

void TTextBox::MoveCursor(qsizetype pos, bool mark)
{
    CommitPreedit();
    pos = std::clamp<qsizetype>(pos, 0, FText.size());
    // A key that leaves the cursor where it is, such as Home at the start, does not break the run
    // of typing that undo takes back in one step.
    if (pos != FCursor)
        Separate();
    SetCursorAndAnchor(pos, mark ? FAnchor : pos);
    ShowCursorNow();
}

void TTextBox::setCursorPosition(int position)
{
    MoveCursor(position, false);
}

QString TTextBox::selectedText() const
{
    if (!hasSelectedText())
        return QString();
    return FText.mid(selectionStart(), selectionLength());
}

// Returns -1 without a selection, like selectionEnd, while selectionLength returns 0. Code that
// computes with the start must test hasSelectedText first.
int TTextBox::selectionStart() const
{
    return hasSelectedText() ? static_cast<int>(std::min(FCursor, FAnchor)) : -1;
}

int TTextBox::selectionEnd() const
{
    return hasSelectedText() ? static_cast<int>(std::max(FCursor, FAnchor)) : -1;
}

int TTextBox::selectionLength() const
{
    return static_cast<int>(std::max(FCursor, FAnchor) - std::min(FCursor, FAnchor));
}

void TTextBox::setSelection(int start, int length)
{
    CommitPreedit();
    const qsizetype size = FText.size();
    const qsizetype from = std::clamp<qsizetype>(start, 0, size);
    // The sum is done in qsizetype so that start + length cannot overflow an int. A negative
    // length selects backwards: start 6 and length -4 put the anchor at 6 and the cursor at 2.
    const qsizetype to = std::clamp<qsizetype>(qsizetype(start) + length, 0, size);
    Separate();
    SetCursorAndAnchor(to, from);
}

void TTextBox::selectAll()
{
    CommitPreedit();
    Separate();
    SetCursorAndAnchor(FText.size(), 0);
}

// Drops the selection where the cursor stands. The clipboard and the history are not affected.
void TTextBox::deselect()
{
    SetCursorAndAnchor(FCursor, FCursor);
}

void TTextBox::home(bool mark)
{
    MoveCursor(0, mark);
}

void TTextBox::end(bool mark)
{
    MoveCursor(FText.size(), mark);
}

// Walks by whole characters, backwards for negative steps, so one of the two loops does nothing.
// The cursor is moved once at the end, which gives one signal however many steps were asked for.
void TTextBox::cursorForward(bool mark, int steps)
{
    qsizetype pos = FCursor;
    for (; steps > 0; --steps)
        pos = NextBoundary(pos);
    for (; steps < 0; ++steps)
        pos = PreviousBoundary(pos);
    MoveCursor(pos, mark);
}

void TTextBox::cursorBackward(bool mark, int steps)
{
    cursorForward(mark, -steps);
}

void TTextBox::cursorWordForward(bool mark)
{
    MoveCursor(NextWord(FCursor), mark);
}

void TTextBox::cursorWordBackward(bool mark)
{
    MoveCursor(PreviousWord(FCursor), mark);
}

// --- Editing --------------------------------------------------------------------------------

void TTextBox::RemoveSelection(TEditKind kind)
{
    if (!hasSelectedText())
        return;
    const qsizetype start = std::min(FCursor, FAnchor);
    Replace(start, selectionLength(), QString(), kind);
}

void TTextBox::insert(const QString &text)
{
    // Replacing the selection in a single call gives one history entry and one textChanged.
    // Removing first and inserting afterwards would show listeners a text in between.
    if (hasSelectedText()) {
        const qsizetype start = std::min(FCursor, FAnchor);
        Replace(start, selectionLength(), text, TEditKind::Insert);
    } else {
        Replace(FCursor, 0, text, TEditKind::Insert);
    }
}

void TTextBox::backspace()
{
    if (hasSelectedText()) {
        RemoveSelection(TEditKind::Selection);
    } else if (FCursor > 0) {
        // One code point, as Qt's line edit and the desktop's other text fields take it: a mark or
        // a vowel sign typed last is taken back alone, a letter's accent without the letter.
        qsizetype from = FCursor - 1;
        // A surrogate pair is one code point, so both halves go together. Removing the low half
        // alone would leave invalid text.
        if (from > 0 && FText.at(from).isLowSurrogate() && FText.at(from - 1).isHighSurrogate())
            --from;
        Replace(from, FCursor - from, QString(), TEditKind::Remove);
    }
}

void TTextBox::del()
{
    if (hasSelectedText()) {
        RemoveSelection(TEditKind::Selection);
    } else if (FCursor < FText.size()) {
        // Forward deletion takes the whole character as the user sees it: an e followed by a
        // combining accent goes in one step, where backspace takes the accent alone.
        const qsizetype to = NextBoundary(FCursor);
        Replace(FCursor, to - FCursor, QString(), TEditKind::Delete);
    }
}

// Steps back over one edit by applying it in reverse: for "b" replaced by "xy" at 1, the two units
// at 1 are exchanged for "b". The edit stays in FHistory for redo until Replace records something
// new.
void TTextBox::undo()
{
    CommitPreedit();
    if (!isUndoAvailable())
        return;
    const TEdit &edit = FHistory[--FUndoState];
    ApplyChange(edit.Pos, edit.Inserted.size(), edit.Removed);
    if (!edit.Inserted.isEmpty())
        NotifyRemove(edit.Pos, edit.Inserted);
    if (!edit.Removed.isEmpty())
        NotifyInsert(edit.Pos, edit.Removed);
    // Brings back the selection as well as the cursor, as they were before the first change of a
    // merged run.
    SetCursorAndAnchor(edit.CursorBefore, edit.AnchorBefore);
    // Text typed now must start an edit of its own instead of growing one that was typed before
    // the undo.
    FSeparate = true;
    ShowCursorNow();
    emit textChanged(FText);
    update();
}

void TTextBox::redo()
{
    CommitPreedit();
    if (!isRedoAvailable())
        return;
    const TEdit &edit = FHistory[FUndoState++];
    ApplyChange(edit.Pos, edit.Removed.size(), edit.Inserted);
    if (!edit.Removed.isEmpty())
        NotifyRemove(edit.Pos, edit.Removed);
    if (!edit.Inserted.isEmpty())
        NotifyInsert(edit.Pos, edit.Inserted);
    // Computed before SetCursorAndAnchor emits its signals, since edit refers into FHistory and a
    // slot that sets the text would empty it.
    const qsizetype at = edit.Pos + edit.Inserted.size();
    SetCursorAndAnchor(at, at);
    FSeparate = true;
    ShowCursorNow();
    emit textChanged(FText);
    update();
}

void TTextBox::copy() const
{
    // Without a selection the clipboard keeps what it holds.
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TTextBox::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    RemoveSelection(TEditKind::Other);
}

void TTextBox::paste()
{
    const QString clip = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // With an empty clipboard and a selection, insert removes the selection. With neither there is
    // nothing to do.
    if (!clip.isEmpty() || hasSelectedText()) {
        // Separating before and after makes the paste one undo step, joined neither to the typing
        // before it nor to the typing after.
        Separate();
        insert(clip);
        Separate();
    }
}

void TTextBox::UpdateSelectionClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The selection clipboard, pasted with the middle button, exists on some platforms such as
    // X11. Elsewhere this does nothing. An empty selection leaves the previous content alone.
    if (clipboard->supportsSelection() && hasSelectedText())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TTextBox::CommitPreedit()
{
    if (FPreedit.isEmpty())
        return;
    // The input method is told to forget its composition; the composed text is not kept, as a
    // line edit does not keep it when it loses its composition this way.
    FPreedit.clear();
    FPreeditCursor = -1;
    FPreeditFormats.clear();
    FLayout.reset();
    // The fields are already clear here, so an event the input method sends in answer to the reset
    // finds no composition left. A box without focus must not reset it, as the input method then
    // serves another widget.
    if (QInputMethod *method = QGuiApplication::inputMethod(); method && hasFocus())
        method->reset();
}

// The caller takes charge of the menu. contextMenuEvent has it deleted on closing, and failing
// that it lives as long as the box, its parent. The actions are enabled by the state at this
// moment and do not follow later changes.
QMenu *TTextBox::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // Using the context of Qt's own line edit lets Qt's translations apply. The strings must match
    // Qt's exactly, ampersands included, or they stay untranslated.
    const auto tr = [](const char *text) { return QCoreApplication::translate("QLineEdit", text); };
    QAction *action = menu->addAction(WithShortcut(tr("&Undo"), QKeySequence::Undo), this, &TTextBox::undo);
    action->setEnabled(isUndoAvailable());
    action = menu->addAction(WithShortcut(tr("&Redo"), QKeySequence::Redo), this, &TTextBox::redo);
    action->setEnabled(isRedoAvailable());
    menu->addSeparator();
    action = menu->addAction(WithShortcut(tr("Cu&t"), QKeySequence::Cut), this, &TTextBox::cut);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(WithShortcut(tr("&Copy"), QKeySequence::Copy), this, &TTextBox::copy);
    action->setEnabled(hasSelectedText());
    action = menu->addAction(WithShortcut(tr("&Paste"), QKeySequence::Paste), this, &TTextBox::paste);
    action->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    action = menu->addAction(tr("Delete"), this, [this] { RemoveSelection(TEditKind::Other); });
    action->setEnabled(hasSelectedText());
    menu->addSeparator();
    action = menu->addAction(
        WithShortcut(tr("Select All"), QKeySequence::SelectAll), this, &TTextBox::selectAll);
    action->setEnabled(!FText.isEmpty() && selectionLength() != FText.size());
    if (QGuiApplication::styleHints()->useRtlExtensions()) {
        // Where the desktop offers them, the marks and embeddings of bidirectional text.
        static const struct {
            const char *Name;
            char16_t Character;
        } controls[] = { { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "LRM Left-to-right mark"),
                             0x200e },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "RLM Right-to-left mark"), 0x200f },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "ZWJ Zero width joiner"), 0x200d },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "ZWNJ Zero width non-joiner"), 0x200c },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "ZWSP Zero width space"), 0x200b },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "LRE Start of left-to-right embedding"),
                0x202a },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "RLE Start of right-to-left embedding"),
                0x202b },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "LRO Start of left-to-right override"),
                0x202d },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "RLO Start of right-to-left override"),
                0x202e },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "PDF Pop directional formatting"), 0x202c },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "LRI Left-to-right isolate"), 0x2066 },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "RLI Right-to-left isolate"), 0x2067 },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "FSI First strong isolate"), 0x2068 },
            { QT_TRANSLATE_NOOP("QUnicodeControlCharacterMenu", "PDI Pop directional isolate"), 0x2069 } };
        menu->addSeparator();
        QMenu *marks = menu->addMenu(
            QCoreApplication::translate("QUnicodeControlCharacterMenu", "Insert Unicode control character"));
        for (const auto &control : controls) {
            const QChar character(control.Character);
            // The character is captured by value because the loop variable is gone when the action
            // is triggered. It goes through insert, so it replaces a selection and can be undone
            // like typed text.
            marks->addAction(QCoreApplication::translate("QUnicodeControlCharacterMenu", control.Name), this,
                [this, character] { insert(QString(character)); });
        }
    }
    return menu;
}

// --- Geometry and layout --------------------------------------------------------------------

void TTextBox::InitStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect TTextBox::ContentsRect() const
{
    QStyleOptionFrame panel;
    InitStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
}

// The rectangle of the line of text, centred in the contents. With contents at y 3, 20 high, and a
// font height of 15, the top is 3 + (20 - 15 + 1) / 2 = 6. Its width is what ScrollFor and
// LayOutAround treat as visible.
QRect TTextBox::LineRect() const
{
    const QRect r = ContentsRect();
    const QFontMetrics fm = fontMetrics();
    const int top = r.y() + (r.height() - fm.height() + 1) / 2;
    return QRect(r.x() + HorizontalMargin, top, r.width() - 2 * HorizontalMargin, fm.height());
}

QSize TTextBox::sizeHint() const
{
    // A box of a fixed size (the window's is) is that size to any layout: its font need not be
    // measured for it, which leaves the font to be loaded while the window is being mapped.
    if (minimumSize() == maximumSize())
        return maximumSize();
    // The style may set the font when it polishes the widget, so this has to happen before the
    // font is measured.
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const int h = std::max(fm.height(), 14) + 2 + 2; // the line and the vertical margins
    // Room for 17 letters x, and a line at least 14 pixels high, before the style adds its frame.
    const int w = fm.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

QSize TTextBox::minimumSizeHint() const
{
    if (minimumSize() == maximumSize())
        return maximumSize();
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height() + std::max(2, fm.leading()) + 2;
    const int w = fm.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

// Both ends count as inside, as the cursor can stand behind the last character laid out. Without a
// layout FWindowFirst and FWindowLast say nothing, so the answer is no.
bool TTextBox::InWindow(qsizetype pos) const
{
    return FLayout && pos >= FBounds[static_cast<std::size_t>(FWindowFirst)]
        && pos <= FBounds[static_cast<std::size_t>(FWindowLast)];
}

// Lays out characters first up to last and notes where they begin on the whole line. A window is
// part of the text, and offsets into FLayout count from its first unit, not from the start of
// FText.
void TTextBox::LayOutWindow(qsizetype first, qsizetype last) const
{
    // The comparison covers the range alone. Code that changes the text, font, direction or
    // composition must therefore reset FLayout, or the old picture would be kept.
    if (FLayout && first == FWindowFirst && last == FWindowLast)
        return;
    const qsizetype from = FBounds[static_cast<std::size_t>(first)];
    const qsizetype to = FBounds[static_cast<std::size_t>(last)];
    FLayout = std::make_unique<QTextLayout>(FText.mid(from, to - from), font());
    QTextOption option;
    option.setTextDirection(FRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Without this flag spaces at the end would not count in the line's natural width, from which
    // the scroll is worked out.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    FLayout->setTextOption(option);
    FLayout->setCacheEnabled(true);
    // The composition is shown at the cursor without being part of FText. Its formats count from
    // its own start, so with the cursor 5 units into the window, a range starting at 0 is moved to
    // 5.
    if (!FPreedit.isEmpty() && FCursor >= from && FCursor <= to) {
        FLayout->setPreeditArea(static_cast<int>(FCursor - from), FPreedit);
        QList<QTextLayout::FormatRange> formats = FPreeditFormats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += static_cast<int>(FCursor - from);
        FLayout->setFormats(formats);
    }
    FLayout->beginLayout();
    const QTextLine line = FLayout->createLine();
    FLayout->endLayout();
    FAscent = qRound(line.ascent());
    FWindowFirst = first;
    FWindowLast = last;
    const std::vector<std::int64_t> &prefix = Prefix();
    const std::int64_t total = prefix.back();
    // The window's left edge in 64ths of a pixel. The sums run in reading order, so in a
    // right-to-left line they count from the right edge: with a total of 1000 and a sum of 600 at
    // last, the left edge is at 400.
    FWindowX = FRightToLeft ? total - prefix[static_cast<std::size_t>(last)]
                            : prefix[static_cast<std::size_t>(first)];
    if (first == 0 && last == CharacterCountNow())
        FWindowX = 0;
}

// Lays out the characters that show at this scroll, with a box's width of margin on either side.
void TTextBox::LayOutAround(int hscroll) const
{
    const int width = std::max(LineRect().width(), 16);
    const std::vector<std::int64_t> &prefix = Prefix();
    const std::int64_t total = prefix.back();
    // From one width before the scroll to one width behind the visible part: at scroll 300 and
    // width 100, pixels 200 to 500 are covered, then turned into 64ths to compare with the sums.
    std::int64_t low = std::int64_t(hscroll - width) * 64;
    std::int64_t high = std::int64_t(hscroll + 2 * width) * 64;
    // Screen positions count from the left and the sums from the right here, so both limits are
    // mirrored and change places.
    if (FRightToLeft) {
        const std::int64_t l = total - high, h = total - low;
        low = l;
        high = h;
    }
    const qsizetype count = CharacterCountNow();
    // The last character that starts at or before the left limit. A limit left of the text gives
    // -1, which the clamp turns into 0.
    qsizetype first = (std::upper_bound(prefix.begin(), prefix.end(), low) - prefix.begin()) - 1;
    first = std::clamp<qsizetype>(first, 0, count);
    qsizetype last = std::lower_bound(prefix.begin(), prefix.end(), high) - prefix.begin();
    last = std::clamp<qsizetype>(last, first, count);
    // The cursor's character is always laid out, for the input method's composition.
    const qsizetype cursorCharacter = CharacterAt(FCursor);
    if (cursorCharacter < first)
        first = cursorCharacter;
    // A cursor at or behind the last bound would be missed, so the window is extended to include
    // its character. UpdateLayout depends on this to get an exact cursor position from the layout.
    if (FCursor >= FBounds[static_cast<std::size_t>(last)])
        last = std::min(count, CharacterAt(FCursor) + 1);
    if (last - first > MaxWindowCharacters) {
        // Only with characters of next to no width: the part around the cursor.
        first = std::max<qsizetype>(0, cursorCharacter - MaxWindowCharacters / 2);
        last = std::min(count, first + MaxWindowCharacters);
    }
    // Small steps of the scroll keep the window laid out already.
    if (FLayout && first >= FWindowFirst && last <= FWindowLast
        && FWindowLast - FWindowFirst <= 2 * (last - first) + 8)
        return;
    LayOutWindow(first, last);
}

// The scroll a line edit takes for a cursor at cursorX on a line widthUsed wide, from start.
int TTextBox::ScrollFor(int start, int cursorX, int widthUsed) const
{
    const int width = LineRect().width();
    // For right-to-left text the result is negative, which pushes the text to the right: 60 pixels
    // of text in a line of 100 give -39.
    if (widthUsed <= width) // the text fits: aligned to its side
        return FRightToLeft ? widthUsed - width + 1 : 0;
    if (cursorX - start >= width) // the cursor right of the line: scroll right
        return cursorX - width + 1;
    if (cursorX - start < 0 && start < widthUsed) // left of it: scroll left
        return cursorX;
    if (widthUsed - start < width) // the text's end left of the line's end: align right
        return widthUsed - width + 1;
    return std::max(0, start);
}

// The distance of pos from the left end of the line, before scrolling. Inside the window it is
// exact, and outside it is the estimate from the running widths.
qreal TTextBox::CursorX(qsizetype pos, bool withPreedit) const
{
    if (InWindow(pos)) {
        const qsizetype from = FBounds[static_cast<std::size_t>(FWindowFirst)];
        int at = static_cast<int>(pos - from);
        // The cursor inside a composition is shown at its own place in it. Positions behind the
        // cursor are shifted by the composition's whole length in the next branch.
        if (withPreedit && !FPreedit.isEmpty() && pos == FCursor && FPreeditCursor >= 0)
            at += FPreeditCursor;
        else if (!FPreedit.isEmpty() && pos > FCursor)
            at += static_cast<int>(FPreedit.size()); // the composition sits at the cursor
        return qreal(FWindowX) / 64 + FLayout->lineAt(0).cursorToX(at);
    }
    // CharacterAt gives the last character for the end of the text, so 1 is added to reach the
    // total: for "abc" position 3 gives 2 + 1. An empty text has the single sum 0 and gets no
    // addition.
    const std::int64_t x = Prefix()[static_cast<std::size_t>(
        CharacterAt(pos) + (pos >= FText.size() && !FText.isEmpty() ? 1 : 0))];
    return qreal(FRightToLeft ? LineWidth() - x : x) / 64;
}

// Texts of moderate length are laid out whole, up to eight times the box's width, so scrolling
// needs no new layout. A box 200 pixels wide does so up to 1600 pixels. The sums are in 64ths,
// hence the factor.
bool TTextBox::LaysOutAll() const
{
    return CharacterCountNow() <= MaxWindowCharacters
        && LineWidth() <= std::int64_t(8) * 64 * std::max(1, width());
}

// For questions between paints: provides a layout at the current scroll without changing it.
// UpdateLayout is the one that scrolls to the cursor.
void TTextBox::EnsureLaidOut() const
{
    if (FLayout)
        return;
    if (LaysOutAll())
        LayOutWindow(0, CharacterCountNow());
    else
        LayOutAround(FHScroll);
}

void TTextBox::UpdateLayout() const
{
    const int start = FHScroll;
    const bool all = LaysOutAll();
    if (all)
        LayOutWindow(0, CharacterCountNow());
    else
        LayOutAround(start);
    // A first guess from the running widths, then exact from the window laid out there.
    int widthUsed = static_cast<int>((LineWidth() + 32) / 64) + 1;
    // The cursor may lie far outside the window here, and its position is then an estimate. Laying
    // out around the scroll it leads to brings the cursor into the window, so the second
    // calculation is exact.
    FHScroll = ScrollFor(start, qRound(CursorX(FCursor, true)), widthUsed);
    if (!all)
        LayOutAround(FHScroll);
    // With the whole text laid out its real width replaces the sum, which leaves out kerning and
    // joined letters.
    if (FWindowFirst == 0 && FWindowLast == CharacterCountNow())
        widthUsed = qRound(FLayout->lineAt(0).naturalTextWidth()) + 1;
    // Starts again from the scroll before this call, not from the first guess, so an error in the
    // estimate cannot stay behind in the scroll.
    FHScroll = ScrollFor(start, qRound(CursorX(FCursor, true)), widthUsed);
    if (!all)
        LayOutAround(FHScroll);
}

QPointF TTextBox::WindowOrigin() const
{
    const QRect line = LineRect();
    const QFontMetrics fm = fontMetrics();
    // Fallback fonts can make the line's ascent larger than the box font's. Moving up by the
    // difference keeps the baseline still: with 15 against 12 the layout starts 3 pixels higher.
    return QPointF(line.x() - FHScroll + qreal(FWindowX) / 64, line.y() - (FAscent - fm.ascent()));
}

// Takes x from the left end of the line with the scroll already added, and returns a character
// boundary. It is the reverse of CursorX, with the same split between layout and running widths.
qsizetype TTextBox::PositionAtX(qreal x) const
{
    EnsureLaidOut(); // at the scroll of the last paint, where the user sees the text
    const qreal windowLeft = qreal(FWindowX) / 64;
    const qreal windowRight = windowLeft + FLayout->lineAt(0).naturalTextWidth();
    const bool whole = FWindowFirst == 0 && FWindowLast == CharacterCountNow();
    // If the window is the whole text, xToCursor also deals with an x beyond either end, so the
    // estimate below is not needed.
    if (whole || (x >= windowLeft && x <= windowRight)) {
        const qsizetype from = FBounds[static_cast<std::size_t>(FWindowFirst)];
        int at = FLayout->lineAt(0).xToCursor(x - windowLeft);
        // The layout's offsets include the composition, which FText does not contain. With the
        // cursor at 5 and 3 units composed, offset 10 becomes 7, and offset 7, inside the
        // composition, becomes 5.
        if (!FPreedit.isEmpty() && from + at > FCursor)
            at = std::max(static_cast<int>(FCursor - from), at - static_cast<int>(FPreedit.size()));
        const qsizetype pos = std::clamp<qsizetype>(from + at, 0, FText.size());
        // The nearer boundary of the character there.
        const qsizetype before = PreviousBoundary(pos + 1);
        return before;
    }
    // Outside the window: the nearest boundary by the running widths.
    std::int64_t logical = std::llround(x * 64);
    if (FRightToLeft)
        logical = LineWidth() - logical;
    const std::vector<std::int64_t> &prefix = Prefix();
    const auto it = std::lower_bound(prefix.begin(), prefix.end(), logical);
    qsizetype k = it - prefix.begin();
    // Chooses the nearer of two bounds: with sums 0, 640, 1280 and 900 asked for, 260 is less than
    // 380, so k goes from 2 to 1. An x past the last sum steps back to the end of the text.
    if (k > 0
        && (k >= static_cast<qsizetype>(prefix.size())
            || logical - prefix[static_cast<std::size_t>(k - 1)]
                < prefix[static_cast<std::size_t>(k)] - logical))
        --k;
    k = std::clamp<qsizetype>(k, 0, CharacterCountNow());
    return FBounds[static_cast<std::size_t>(k)];
}

int TTextBox::cursorPositionAt(const QPoint &pos) const
{
    const QRect line = LineRect();
    // Turns a point of the widget into a position along the line, undoing the shift that
    // WindowOrigin applies when painting.
    return static_cast<int>(PositionAtX(pos.x() - line.x() + FHScroll));
}

QRect TTextBox::cursorRect() const
{
    EnsureLaidOut();
    const QRect line = LineRect();
    // The cursor inside a composition counts here, so the input method's window, placed through
    // ImCursorRectangle, follows the text being composed.
    const int x = line.x() - FHScroll + qRound(CursorX(FCursor, true));
    const int height = FLayout ? qRound(FLayout->lineAt(0).height()) + 1 : line.height() + 1;
    return QRect(x - 5, line.y(), 1 + 9, height);
}

QRect TTextBox::characterRect(int offset) const
{
    EnsureLaidOut();
    const qsizetype pos = std::clamp<qsizetype>(offset, 0, FText.size());
    const QRect line = LineRect();
    const qreal a = CursorX(pos, false);
    const qreal b = CursorX(std::min(NextBoundary(pos), FText.size()), false);
    // In right-to-left text the next boundary lies to the left, so the two edges are sorted first.
    // At the end of the text they coincide, and the width is raised to 1 below.
    const int left = line.x() - FHScroll + qRound(std::min(a, b));
    const int right = line.x() - FHScroll + qRound(std::max(a, b));
    return QRect(left, line.y(), std::max(1, right - left), line.height());
}

std::pair<int, int> TTextBox::laidOutRange() const
{
    // The layout is brought up to date first, so the range is the one the next paint will use. The
    // values are text positions, not character indices.
    UpdateLayout();
    return { static_cast<int>(FBounds[static_cast<std::size_t>(FWindowFirst)]),
        static_cast<int>(FBounds[static_cast<std::size_t>(FWindowLast)]) };
}

void TTextBox::prepareLayout() const
{
    UpdateLayout(); // as the next paint does; it then finds the window laid out
}

// --- Painting -------------------------------------------------------------------------------

void TTextBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);
    // This may scroll and replace FLayout, so it has to come before FWindowFirst, FWindowLast and
    // the origin are read.
    UpdateLayout();

    const QPalette pal = palette();
    painter.setPen(pal.text().color());
    const qsizetype from = FBounds[static_cast<std::size_t>(FWindowFirst)];
    const qsizetype to = FBounds[static_cast<std::size_t>(FWindowLast)];
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        // The part of the selection inside the window, counted from the window's start. With a
        // window from 100 to 400 and a selection from 50 to 150, the range starts at 0 and is 50
        // long.
        const qsizetype start = std::max(std::min(FCursor, FAnchor), from);
        const qsizetype end = std::min(std::max(FCursor, FAnchor), to);
        if (start < end) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start - from);
            range.length = static_cast<int>(end - start);
            range.format.setBackground(pal.brush(QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections.append(range);
        }
    }
    const QPointF origin = WindowOrigin();
    FLayout->draw(&painter, origin, selections, contents);
    if (hasFocus() && FCursorShown && InWindow(FCursor)) {
        int at = static_cast<int>(FCursor - from);
        if (!FPreedit.isEmpty() && FPreeditCursor >= 0)
            at += FPreeditCursor;
        // An input method can hide the cursor during a composition, which FPreeditCursor marks
        // with -1.
        if (FPreedit.isEmpty() || FPreeditCursor >= 0)
            FLayout->drawCursor(
                &painter, origin, at, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
    if (FDropCursor >= 0 && InWindow(FDropCursor))
        FLayout->drawCursor(&painter, origin, static_cast<int>(FDropCursor - from), 1);
    // Ended by hand, not by the destructor, so the drawing is finished before the probe takes the
    // time.
    painter.end();
    Probe::TextBoxPainted(this);
}

// Makes the cursor visible and starts the blink period anew, so it stays solid while the user
// types or moves it.
void TTextBox::ShowCursorNow()
{
    FCursorShown = true;
    UpdateBlink();
}

void TTextBox::UpdateBlink()
{
    // The flash time is a full period, on and off, so the timer runs for half of it: 1000 ms
    // toggles every 500. A value below 2, such as the 0 that turns blinking off, would give a
    // timer of no length, and the cursor stays solid instead.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        FBlink.start(flash / 2, this);
    else
        FBlink.stop();
}

void TTextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == FBlink.timerId()) {
        FCursorShown = !FCursorShown;
        update();
    } else if (event->timerId() == FTripleClick.timerId()) {
        // The time for a third click has passed. mousePressEvent checks isActive, and without
        // stopping the timer every later click nearby would select everything.
        FTripleClick.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

// --- Events ---------------------------------------------------------------------------------

bool TTextBox::event(QEvent *event)
{
    // Qt sends this before it looks for a matching shortcut. Accepting it makes the key arrive as
    // an ordinary press, so a menu's Ctrl+C or single-letter shortcut does not take it from the
    // box while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        static const QKeySequence::StandardKey own[] = { QKeySequence::Copy, QKeySequence::Paste,
            QKeySequence::Cut, QKeySequence::Redo, QKeySequence::Undo, QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfDocument,
            QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
            QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
            QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument, QKeySequence::SelectAll,
            QKeySequence::SelectEndOfDocument, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
            QKeySequence::DeleteEndOfLine, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
            QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::Delete,
            QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar,
            QKeySequence::SelectPreviousChar };
        for (QKeySequence::StandardKey standard : own)
            if (key->matches(standard)) {
                key->accept();
                return true;
            }
        // Besides typed text this claims plain character keys, whose codes lie below
        // Qt::Key_Escape, even if they carry no text. Escape and Tab are left for dialogs and
        // focus movement.
        if (AcceptableText(key)
            || ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0
                && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
                && key->key() >= Qt::Key_Space && key->key() < Qt::Key_Escape)) {
            key->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// The standard key sequences are tried before the text, so a key that is bound to a command is not
// typed as well. Right and Left mean directions on the screen, so right-to-left text swaps forward
// and backward.
void TTextBox::keyPressEvent(QKeyEvent *event)
{
    const bool ltr = !FRightToLeft;
    const bool windows = WindowsKeys();
    bool handled = true;
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo)) {
        redo();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        // Cuts from the cursor to the end into the clipboard. At the end of the text the selection
        // is empty, so copy leaves the clipboard alone and del has nothing to remove.
        setSelection(cursorPosition(), static_cast<int>(FText.size() - FCursor));
        copy();
        del();
    } else if (event->matches(QKeySequence::MoveToStartOfLine)
        || event->matches(QKeySequence::MoveToStartOfBlock)
        || event->matches(QKeySequence::MoveToStartOfDocument)) {
        home(false);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock)
        || event->matches(QKeySequence::MoveToEndOfDocument)) {
        end(false);
    } else if (event->matches(QKeySequence::SelectStartOfLine)
        || event->matches(QKeySequence::SelectStartOfBlock)
        || event->matches(QKeySequence::SelectStartOfDocument)) {
        home(true);
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock)
        || event->matches(QKeySequence::SelectEndOfDocument)) {
        end(true);
    } else if (event->matches(QKeySequence::MoveToNextChar)) {
        if (hasSelectedText() && !windows)
            MoveCursor(selectionEnd(), false);
        else
            cursorForward(false, ltr ? 1 : -1);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        if (hasSelectedText() && !windows)
            MoveCursor(selectionStart(), false);
        else
            cursorForward(false, ltr ? -1 : 1);
    } else if (event->matches(QKeySequence::SelectNextChar)) {
        cursorForward(true, ltr ? 1 : -1);
    } else if (event->matches(QKeySequence::SelectPreviousChar)) {
        cursorForward(true, ltr ? -1 : 1);
    } else if (event->matches(QKeySequence::MoveToNextWord)) {
        ltr ? cursorWordForward(false) : cursorWordBackward(false);
    } else if (event->matches(QKeySequence::MoveToPreviousWord)) {
        ltr ? cursorWordBackward(false) : cursorWordForward(false);
    } else if (event->matches(QKeySequence::SelectNextWord)) {
        ltr ? cursorWordForward(true) : cursorWordBackward(true);
    } else if (event->matches(QKeySequence::SelectPreviousWord)) {
        ltr ? cursorWordBackward(true) : cursorWordForward(true);
    } else if (event->matches(QKeySequence::Delete)) {
        del();
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        // Without a selection the word is selected first and then deleted by the same del. An
        // existing selection is deleted as it is, not extended.
        if (!hasSelectedText())
            cursorWordForward(true);
        del();
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!hasSelectedText())
            cursorWordBackward(true);
        del();
    } else if (event->key() == Qt::Key_Backspace
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        backspace();
    } else if (AcceptableText(event)) {
        insert(event->text());
    } else {
        handled = false;
    }
    if (handled) {
        ShowCursorNow();
        event->accept();
    } else {
        // Ignored keys go on to the parent widget, which lets Enter or Escape reach a dialog.
        event->ignore();
    }
}

void TTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    // The composition so far is replaced by the one the event brings (or ends with what it
    // commits); the input method is not told to reset.
    FPreedit.clear();
    FPreeditFormats.clear();
    FLayout.reset();
    // A replacement with an empty commit string still changes the text, so it counts as a commit
    // too.
    const bool committing = !event->commitString().isEmpty() || event->replacementLength() != 0;
    const QString preedit = event->preeditString();
    if (committing) {
        // A plain commit over a selection is a single replacement, so undo brings the selected
        // text back in one step.
        if (hasSelectedText() && event->replacementStart() == 0 && event->replacementLength() == 0) {
            Replace(std::min(FCursor, FAnchor), selectionLength(), event->commitString(), TEditKind::Insert);
        } else {
            // replacementStart counts from the cursor, so the selection goes first to leave the
            // cursor at one definite place. With the cursor at 10, a start of -3 and a length of 3
            // replace positions 7 to 10.
            RemoveSelection(TEditKind::Other);
            const qsizetype start
                = std::clamp<qsizetype>(FCursor + event->replacementStart(), 0, FText.size());
            const qsizetype length
                = std::clamp<qsizetype>(event->replacementLength(), 0, FText.size() - start);
            Replace(start, length, event->commitString(), TEditKind::Insert);
        }
    } else if (!preedit.isEmpty() && hasSelectedText()) {
        // Starting a composition over a selection removes the selection at once, as typing would.
        RemoveSelection(TEditKind::Other);
    }
    for (const QInputMethodEvent::Attribute &a : event->attributes())
        if (a.type == QInputMethodEvent::Selection)
            SetCursorAndAnchor(qsizetype(a.start) + a.length, a.start);

    // Stored after the edits: while FPreedit is empty, the CommitPreedit inside Replace returns at
    // once and does not reset the input method in the middle of its own event.
    FPreedit = preedit;
    // The cursor goes to the end of the composition unless an attribute places it elsewhere.
    FPreeditCursor = FPreedit.isEmpty() ? -1 : static_cast<int>(FPreedit.size());
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            FPreeditCursor = a.length > 0 ? a.start : -1; // a length of 0 hides the cursor
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (format.isValid()) {
                QTextLayout::FormatRange range;
                range.start = a.start;
                range.length = a.length;
                range.format = format;
                FPreeditFormats.append(range);
            }
        }
    }
    // The edits and signals above may have caused a layout without the new composition, so it is
    // dropped a second time.
    FLayout.reset();
    ShowCursorNow();
    update();
    event->accept();
}

QVariant TTextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return characterRect(static_cast<int>(FAnchor));
    case Qt::ImFont:
        return font();
    // The surrounding text reported below is the whole text, so the position in it and the
    // absolute position are the same number.
    case Qt::ImAbsolutePosition:
    case Qt::ImCursorPosition:
        return static_cast<int>(FCursor);
    case Qt::ImSurroundingText:
        return FText;
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return maxLength();
    case Qt::ImAnchorPosition:
        return static_cast<int>(FAnchor);
    case Qt::ImTextBeforeCursor:
        return FText.left(FCursor);
    case Qt::ImTextAfterCursor:
        return FText.mid(FCursor);
    case Qt::ImReadOnly:
        return false;
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TTextBox::mousePressEvent(QMouseEvent *event)
{
    // A right click leaves cursor and selection as they are, so the context menu can act on the
    // selection.
    if (event->button() == Qt::RightButton)
        return;
    const QPoint at = event->position().toPoint();
    // A press soon after a double click, and close to it, is a triple click and selects the whole
    // line.
    if (FTripleClick.isActive()
        && (at - FTripleClickAt).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    MoveCursor(cursorPositionAt(at), mark);
    // The middle button moves the cursor as well, and its release pastes there, but it must not
    // start a selection by dragging.
    FSelecting = event->button() == Qt::LeftButton;
}

void TTextBox::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && FSelecting)
        MoveCursor(cursorPositionAt(event->position().toPoint()), true);
}

void TTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        FSelecting = false;
        UpdateSelectionClipboard();
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The text goes in at the cursor that the press has set. Dropping the selection keeps
        // insert from replacing it.
        deselect();
        const QString clip = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!clip.isEmpty()) {
            Separate();
            insert(clip);
            Separate();
        }
    }
}

void TTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    CommitPreedit();
    SelectWordAt(cursorPositionAt(event->position().toPoint()));
    // Opens the time in which another press counts as the third click. The place is kept to check
    // that the pointer has hardly moved.
    FTripleClick.start(QApplication::doubleClickInterval(), this);
    FTripleClickAt = event->position().toPoint();
}

void TTextBox::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Arriving by keyboard selects the text so that typing replaces it. A click does not, as it
    // places the cursor itself, and an existing selection is kept.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    ShowCursorNow();
    update();
    QWidget::focusInEvent(event);
}

void TTextBox::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // The selection survives a switch to another window and the opening of a popup. Without the
    // second, the context menu's Cut and Copy would find nothing selected.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    FBlink.stop();
    update();
    QWidget::focusOutEvent(event);
}

void TTextBox::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // A style can bring other font metrics with it, so both changes discard the measured
        // widths. They are measured again at the next layout.
        ForgetWidths();
        update();
        break;
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void TTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup returns while the menu is still open, so it cannot be deleted here and has to delete
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool TTextBox::CanInsertFrom(const QMimeData *mime) const
{
    return mime && mime->hasText();
}

void TTextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (CanInsertFrom(event->mimeData()))
        event->acceptProposedAction();
}

void TTextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!CanInsertFrom(event->mimeData())) {
        event->ignore();
        return;
    }
    // The drop position is kept apart from FCursor, so dragging over the box and leaving again
    // changes neither cursor nor selection.
    FDropCursor = cursorPositionAt(event->position().toPoint());
    event->acceptProposedAction();
    update();
}

void TTextBox::dragLeaveEvent(QDragLeaveEvent *)
{
    FDropCursor = -1;
    update();
}

void TTextBox::dropEvent(QDropEvent *event)
{
    FDropCursor = -1;
    if (!CanInsertFrom(event->mimeData())) {
        event->ignore();
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    Separate();
    // Moving without marking ends a selection, so the dropped text is added at the pointer and
    // does not replace what was selected.
    MoveCursor(at, false);
    insert(event->mimeData()->text());
    Separate();
    event->acceptProposedAction();
    // This reason is not one of those for which focusInEvent selects everything, so the cursor
    // stays behind the dropped text.
    setFocus(Qt::OtherFocusReason);
}

// --- Accessibility --------------------------------------------------------------------------

void TTextBox::NotifyInsert(qsizetype pos, const QString &text)
{
    // With no assistive technology listening, no event is built. The other notifications make the
    // same test.
    if (!QAccessible::isActive())
        return;
    QAccessibleTextInsertEvent event(this, static_cast<int>(pos), text);
    QAccessible::updateAccessibility(&event);
}

void TTextBox::NotifyRemove(qsizetype pos, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    // The text has already changed when this is called, so the removed part must be handed in. It
    // can no longer be read from FText.
    QAccessibleTextRemoveEvent event(this, static_cast<int>(pos), text);
    QAccessible::updateAccessibility(&event);
}

void TTextBox::NotifyCursor()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(this, static_cast<int>(FCursor));
    QAccessible::updateAccessibility(&event);
}

void TTextBox::NotifySelection()
{
    if (!QAccessible::isActive())
        return;
    // Without a selection both ends are reported as the cursor position, an empty range, because
    // selectionStart and selectionEnd would give -1.
    QAccessibleTextSelectionEvent event(this,
        hasSelectedText() ? selectionStart() : static_cast<int>(FCursor),
        hasSelectedText() ? selectionEnd() : static_cast<int>(FCursor));
    event.setCursorPosition(static_cast<int>(FCursor));
    QAccessible::updateAccessibility(&event);
}
