// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// TTextBox: the one-line text box of the main window, for texts of any length.
//
// It behaves as a line edit does for its user (typing, input methods, the editing and moving
// keys, selections by keyboard and mouse, undo and redo, the clipboard, the X11 selection,
// dropping text, a context menu, horizontal scrolling that keeps the cursor in view, the style's
// frame and focus, accessibility as editable text), but it lays out and shapes only the part of
// the line that can show, with a margin on either side: a keystroke in a text of a million
// characters costs about as much as one in a short text.
//
// How it keeps that cheap:
//   - the characters (grapheme clusters, text/characters.h) of the text are kept and brought up
//     to date after each edit, never split again from the start; their offsets and running widths
//     keep room to grow, so that typing into a long text never moves them whole;
//   - the width of every character is measured once per distinct character (a table for
//     Latin-1, a hash for the others), and the running sum of the widths, in 1/64 pixel, places
//     every character on the line;
//   - the window of characters that can show is laid out with QTextLayout, which orders
//     right-to-left and mixed text visually within it and gives the exact cursor and hit positions
//     there; outside the window the running sums stand in.
// A line that holds right-to-left text first (QString::isRightToLeft) runs from the right, as in
// a line edit: its first character is at the right end.
//
// Every text that enters (typed, pasted, dropped, set) is one line: a line break becomes a space
// (a CR LF pair one space), as in a desktop's entry fields.
#pragma once

#include <QBasicTimer>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QMimeData;
class QStyleOptionFrame;

class TTextBox : public QWidget {
    Q_OBJECT

public:
    explicit TTextBox(QWidget *parent = nullptr);
    ~TTextBox() override;

    // The text. setText clears the undo history and puts the cursor at the end; textChanged is
    // raised only when the text differs.
    QString text() const { return FText; }
    void setText(const QString &text);
    void clear(); // an edit that undo takes back
    // The most UTF-16 code units the text may hold (32,767 until set); a longer text is cut.
    int maxLength() const { return FMaxLength; }
    void setMaxLength(int length);

    int cursorPosition() const { return static_cast<int>(FCursor); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return FCursor != FAnchor; }
    QString selectedText() const;
    int selectionStart() const; // -1 when nothing is selected
    int selectionEnd() const; // -1 when nothing is selected
    int selectionLength() const;
    // A negative length selects backwards from start (the cursor ends at the lower end).
    void setSelection(int start, int length);
    void selectAll();
    void deselect();

    void home(bool mark);
    void end(bool mark);
    // Moves by characters in the order of the text (steps < 0: backwards).
    void cursorForward(bool mark, int steps = 1);
    void cursorBackward(bool mark, int steps = 1);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);

    void insert(const QString &text); // replaces the selection
    void backspace(); // the selection, or the character before the cursor
    void del(); // the selection, or the character after the cursor
    bool isUndoAvailable() const { return FUndoState > 0; }
    bool isRedoAvailable() const { return FUndoState < FHistory.size(); }
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

    // The standard menu of a text box: undo, redo, cut, copy, paste, delete, select all.
    QMenu *createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The cursor's rectangle in the box's coordinates, and the text position under a point.
    QRect cursorRect() const;
    int cursorPositionAt(const QPoint &pos) const;
    // The rectangle of the character starting at offset (UTF-16), in the box's coordinates.
    QRect characterRect(int offset) const;
    // Where the line shows: its first pixel column and its top; the baseline lies the font's
    // ascent below the top.
    QRect lineRect() const { return LineRect(); }
    // How far the line is scrolled: the pixels of the line left of the visible part. Like a line
    // edit, the box brings it up to date when it paints.
    int horizontalScroll() const { return FHScroll; }
    // The UTF-16 range of the text laid out now (what can show and its margins).
    std::pair<int, int> laidOutRange() const;
    // Measures the line and lays out what shows of it as the next paint would, ahead of that
    // paint: called while the window manager maps the window, so that the first frame finds
    // the line measured and shaped.
    void prepareLayout() const;

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text); // by the user, not by setText
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TTextBoxAccessible;

    // Typing, Backspace, Delete, a selection taken away by Backspace or Delete, anything else.
    enum class TEditKind { Insert, Remove, Delete, Selection, Other };
    struct TEdit {
        qsizetype Pos = 0;
        QString Removed;
        QString Inserted;
        qsizetype CursorBefore = 0;
        qsizetype AnchorBefore = 0;
        TEditKind Kind = TEditKind::Other;
    };

    // The one road of every edit: replaces length units at pos by text (made one line and cut to
    // the free room), records it for undo, and raises the signals.
    void Replace(qsizetype pos, qsizetype length, QString text, TEditKind kind, bool edited = true);
    // The text, its characters and their running widths after an edit, without the bookkeeping.
    void ApplyChange(qsizetype pos, qsizetype length, const QString &text);
    void RemoveSelection(TEditKind kind);
    void MoveCursor(qsizetype pos, bool mark);
    void SetCursorAndAnchor(qsizetype cursor, qsizetype anchor);
    void Separate() { FSeparate = true; }
    void ResetText(const QString &text);
    void CommitPreedit();

    qsizetype CharacterCountNow() const { return static_cast<qsizetype>(FBounds.size()) - 1; }
    // The index of the character that holds position pos (the last one for the text's end).
    qsizetype CharacterAt(qsizetype pos) const;
    qsizetype NextBoundary(qsizetype pos) const;
    qsizetype PreviousBoundary(qsizetype pos) const;
    qsizetype NextWord(qsizetype pos) const;
    qsizetype PreviousWord(qsizetype pos) const;
    bool AtWordSeparator(qsizetype pos) const;
    void SelectWordAt(qsizetype pos);

    // Widths in 1/64 pixel. The running widths are measured when first read (Prefix), so that
    // a text set before the window shows costs no shaping until the box is laid out.
    std::int64_t CharacterWidth(QStringView character) const;
    std::int64_t Measure(QStringView character) const;
    const std::vector<std::int64_t> &Prefix() const
    {
        if (FPrefix.empty())
            MeasureAll();
        return FPrefix;
    }
    void MeasureAll() const;
    void ForgetWidths();
    std::int64_t LineWidth() const { return Prefix().back(); }

    // Geometry (as a line edit lays itself out).
    void InitStyleOption(QStyleOptionFrame *option) const;
    QRect ContentsRect() const;
    QRect LineRect() const;
    // The window of characters around the visible part, laid out; the scroll kept up to date.
    void UpdateLayout() const;
    void EnsureLaidOut() const; // at the present scroll
    bool LaysOutAll() const; // a short line is laid out whole
    void LayOutWindow(qsizetype first, qsizetype last) const;
    void LayOutAround(int hscroll) const;
    int ScrollFor(int start, int cursorX, int widthUsed) const;
    // Positions on the line (0 at its left end, in pixels) and back.
    qreal CursorX(qsizetype pos, bool withPreedit) const;
    qsizetype PositionAtX(qreal x) const;
    bool InWindow(qsizetype pos) const;
    QPointF WindowOrigin() const; // where the window's layout is drawn, in the box's coordinates
    bool RightToLeft() const { return FRightToLeft; }
    void ShowCursorNow();
    void UpdateBlink();
    void UpdateSelectionClipboard() const;
    bool CanInsertFrom(const QMimeData *mime) const;

    // Accessibility notifications, sent only while assistive technology listens.
    void NotifyInsert(qsizetype pos, const QString &text);
    void NotifyRemove(qsizetype pos, const QString &text);
    void NotifyCursor();
    void NotifySelection();

    QString FText;
    std::vector<qsizetype> FBounds { 0 }; // the characters, as CharacterBounds(FText) gives them
    // FPrefix[k]: width of characters 0..k-1, in 1/64 px; empty until measured (read it through
    // Prefix()).
    mutable std::vector<std::int64_t> FPrefix;
    bool FRightToLeft = false;
    int FMaxLength = 32767;
    qsizetype FCursor = 0;
    qsizetype FAnchor = 0;

    std::vector<TEdit> FHistory;
    std::size_t FUndoState = 0; // edits before it are done, those from it undone
    bool FSeparate = false;

    QString FPreedit;
    int FPreeditCursor = -1;
    QList<QTextLayout::FormatRange> FPreeditFormats;

    // The laid-out window: characters FWindowFirst .. FWindowLast - 1; its left end sits at
    // FWindowX (1/64 pixel) on the line.
    mutable std::unique_ptr<QTextLayout> FLayout;
    mutable qsizetype FWindowFirst = 0;
    mutable qsizetype FWindowLast = 0;
    mutable std::int64_t FWindowX = 0;
    mutable int FHScroll = 0;
    mutable int FAscent = 0; // of the laid-out line, rounded

    mutable std::array<std::int32_t, 256> FLatinWidths {};
    mutable std::array<bool, 256> FLatinKnown {};
    mutable QHash<quint64, std::int32_t> FShortWidths;
    mutable QHash<QString, std::int32_t> FLongWidths;

    QBasicTimer FBlink;
    bool FCursorShown = true;
    QBasicTimer FTripleClick;
    QPoint FTripleClickAt;
    bool FSelecting = false;
    qsizetype FDropCursor = -1; // where a drag over the box would drop, -1 when none
};
