// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Copy to clipboard, headless: one command replaces the whole clipboard with the fragment as
// plain text, the HTML clipboard document under "HTML Format" and the fragment as text/html,
// with the bytes that the fragment and document builders (and lumiweft-export) give.
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "export/clipboard_document.h"
#include "export/html_fragment.h"

#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One set of inputs that goes to the form through Apply and to the command-line tool through
// ToolArguments, so both outputs can be compared byte for byte. An option added to one of them
// needs adding to the other.
struct State {
    QString Text;
    TColor Colors[4] = { 65280, 12632256, 16711680, 12632256 };
    TBlendType Blend = btTwoColor;
    QString FontFamily = u"Arial"_s;
    int FontSize = 10;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    bool IncludeFont = false, UseTag = false;

    // Writes all the members, defaults included, so nothing from an earlier row survives in the
    // form.
    void Apply() const
    {
        fmMain->edMain->setText(Text);
        fmMain->FColor1 = Colors[0];
        fmMain->FColor2 = Colors[1];
        fmMain->FColor3 = Colors[2];
        fmMain->FColor4 = Colors[3];
        fmMain->FBlendType = Blend;
        QFont font(FontFamily, FontSize);
        font.setBold(Bold);
        font.setItalic(Italic);
        font.setUnderline(Underline);
        font.setStrikeOut(StrikeOut);
        fmMain->SetFont(font);
        fmMain->FIncludeFont = IncludeFont;
        fmMain->FUseTag = UseTag;
    }
    // The same inputs as lumiweft-export's arguments.
    QStringList ToolArguments() const
    {
        QStringList arguments { u"--text"_s, Text, u"--blend"_s, QString::number(Blend), u"--font-name"_s,
            FontFamily, u"--font-size"_s, QString::number(FontSize) };
        // The options count from 1 and the array from 0. Colours go out in decimal, with red in
        // the low byte: blue is 16711680 and not 255.
        for (int k = 0; k < 4; ++k)
            arguments << u"--color%1"_s.arg(k + 1) << QString::number(static_cast<qint32>(Colors[k]));
        if (Bold)
            arguments << u"--bold"_s;
        if (Italic)
            arguments << u"--italic"_s;
        if (IncludeFont)
            arguments << u"--include-font"_s;
        if (UseTag)
            arguments << u"--use-tag"_s;
        return arguments;
    }
};

State WithText(const QString &text)
{
    State state;
    state.Text = text;
    return state;
}

const QMimeData *Clipboard()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

QStringList SortedFormats()
{
    QStringList formats = Clipboard()->formats();
    formats.sort();
    return formats;
}

// Kept in the order that sort() gives, where the capital H comes before the small t. Comparing
// whole lists also rejects any extra format.
const QStringList kFormats { u"HTML Format"_s, u"text/html"_s, u"text/plain"_s };

qint64 HeaderValue(const QByteArray &document, const QByteArray &name)
{
    // The line break in front keeps a name from matching in the middle of a line. The 3 added
    // below skips that break and the colon: for "EndHTML" the value starts 10 bytes after the
    // match. A missing name gives -1.
    const qsizetype at = document.indexOf("\r\n" + name + ":");
    if (at < 0)
        return -1;
    const qsizetype from = at + name.size() + 3;
    return document.mid(from, document.indexOf("\r\n", from) - from).toLongLong();
}

// The fragment that the document's offsets cut out of it.
QByteArray SlicedFragment(const QByteArray &document)
{
    const qint64 start = HeaderValue(document, "StartFragment");
    const qint64 end = HeaderValue(document, "EndFragment");
    // Offsets count bytes from the start of the document, and EndHTML must equal its size, so even
    // one trailing byte is refused. The text returned instead makes the caller's comparison fail
    // with a readable reason.
    if (start < 0 || end < start || HeaderValue(document, "EndHTML") != document.size())
        return "(offsets do not fit the document)";
    return document.mid(start, end - start);
}

QByteArray RunTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/cli/lumiweft-export"_s, arguments);
    // Closes the tool's standard input, so it would meet the end of input and not wait for more. A
    // tool that fails to start, runs past 30 seconds or exits with an error yields its error text,
    // which no expected output matches.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(30'000) || tool.exitCode() != 0)
        return "(lumiweft-export failed: " + tool.readAllStandardError() + ")";
    return tool.readAllStandardOutput();
}

} // namespace

// Lets QTest carry State in a data column. The macro has to stand at global scope, hence after the
// unnamed namespace.
Q_DECLARE_METATYPE(State)

class TstClipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(fmMain && fmMain->edMain); }

    void formatsAndBytes_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QByteArray>("fragment");

        // With two letters each takes an end colour: 65280 is 0x00FF00 and gives #00FF00, 16711680
        // is 0xFF0000 and, with red in the low byte, gives #0000FF.
        QTest::newRow("worked example") << WithText(
            u"Hi"_s) << QByteArray("<FONT COLOR=\"#00FF00\">H</FONT><FONT COLOR=\"#0000FF\">i</FONT>");
        {
            State s = WithText(u"Hi"_s);
            s.Bold = s.IncludeFont = s.UseTag = true;
            QTest::newRow("worked example with both options")
                << s
                << QByteArray(
                       "<LUMIWEFT TEXT=\"Hi\" COLOR1=\"#00FF00\" COLOR2=\"#C0C0C0\" COLOR3=\"#0000FF\" "
                       "COLOR4=\"#C0C0C0\" TYPE=\"0\"><FONT SIZE=\"2\" FACE=\"Arial\"><B><FONT "
                       "COLOR=\"#00FF00\">H</FONT><FONT COLOR=\"#0000FF\">i</FONT></B></FONT></LUMIWEFT>");
        }
        QTest::newRow("empty text") << WithText(
            QString()) << QByteArray("<FONT COLOR=\"#00FF00\"></FONT><FONT COLOR=\"#0000FF\"></FONT>");
        {
            // Emoji with skin tone, joined family, flag and combining accent span several code
            // units each. The expected bytes come from the builder, so this row checks that the
            // form passes on its state and text unharmed.
            State s = WithText(u"Grüße 👍🏽 👨‍👩‍👧 🇩🇪 e\u0301"_s);
            s.Colors[0] = 0x0000FF;
            s.Colors[1] = 0x00FFFF;
            s.Colors[2] = 0xFF00FF;
            s.Blend = btThreeColor;
            s.FontFamily = u"Liberation Serif"_s;
            s.FontSize = 24;
            s.Italic = s.IncludeFont = s.UseTag = true;
            QTest::newRow("Unicode, three colours, italic wrapper, tag")
                << s
                << BuildHtmlFragment(s.Text, 0x0000FF, 0x00FFFF, 0xFF00FF, 12632256, btThreeColor,
                       u"Liberation Serif"_s, 24, false, true, true, true);
        }
        {
            State s = WithText(u"ab"_s);
            // Both are set in the form's font, yet neither the builder's arguments below nor the
            // tool's arguments mention them.
            s.Underline = s.StrikeOut = s.IncludeFont = true;
            QTest::newRow("underline and strike-out change nothing")
                << s
                << BuildHtmlFragment(u"ab"_s, 65280, 12632256, 16711680, 12632256, btTwoColor, u"Arial"_s, 10,
                       false, false, true, false);
        }
    }
    void formatsAndBytes()
    {
        QFETCH(State, state);
        QFETCH(QByteArray, fragment);
        state.Apply();
        fmMain->PutCodeOnClipboard();

        const QMimeData *mime = Clipboard();
        QVERIFY(mime);
        QCOMPARE(SortedFormats(), kFormats);
        QCOMPARE(mime->data(u"text/plain"_s), fragment);
        const QByteArray document = mime->data(u"HTML Format"_s);
        QCOMPARE(document, BuildClipboardDocument(fragment));
        QCOMPARE(SlicedFragment(document), fragment);
        // The document adds a fixed 209 bytes. "Hi" gives two elements of 30 bytes, so 60 for the
        // fragment and 269 for the document.
        QCOMPARE(document.size(), fragment.size() + 209);
        QCOMPARE(mime->data(u"text/html"_s), "<meta charset=\"utf-8\">" + fragment);
        QVERIFY(!document.endsWith('\0') && !fragment.endsWith('\0'));

        // The tool gives the same bytes for the same inputs.
        QCOMPARE(RunTool(state.ToolArguments()), fragment);
        QCOMPARE(RunTool(state.ToolArguments() << u"--document"_s), document);
    }

    void replacesEverythingThatWasThere()
    {
        // Holds two formats that the copy does not write, besides text and HTML. If the copy
        // merely added its own data, these would still be in the list. The clipboard owns the
        // object once it is set.
        auto *old = new QMimeData;
        old->setText(u"old text"_s);
        old->setHtml(u"<b>old</b>"_s);
        old->setData(u"image/png"_s, QByteArray("\x89PNG\r\n", 6));
        old->setData(u"application/x-custom"_s, "old");
        QGuiApplication::clipboard()->setMimeData(old);

        WithText(u"first"_s).Apply();
        fmMain->PutCodeOnClipboard();
        QCOMPARE(SortedFormats(), kFormats);
        const QByteArray first = Clipboard()->data(u"text/plain"_s);
        QCOMPARE(first,
            BuildHtmlFragment(u"first"_s, 65280, 12632256, 16711680, 12632256, btTwoColor, u"Arial"_s, 10,
                false, false, false, false));

        WithText(u"second"_s).Apply();
        fmMain->PutCodeOnClipboard();
        QCOMPARE(SortedFormats(), kFormats);
        const QByteArray second = Clipboard()->data(u"text/plain"_s);
        // The absent f is what tells the two copies apart, since "first" contains an s as well.
        QVERIFY(second.contains(">s</FONT>") && !second.contains(">f</FONT>"));
        QCOMPARE(SlicedFragment(Clipboard()->data(u"HTML Format"_s)), second);
        QCOMPARE(Clipboard()->data(u"text/html"_s), "<meta charset=\"utf-8\">" + second);
    }

    // The menu item (Ctrl+C) and the toolbar button run the same command.
    void menuItemAndButton()
    {
        WithText(u"menu"_s).Apply();
        // Cleared before each trigger, so the bytes found afterwards must come from that trigger
        // and not from the copy before it.
        QGuiApplication::clipboard()->clear();
        fmMain->Copytoclipboard1->trigger();
        QCOMPARE(Clipboard()->data(u"text/plain"_s), RunTool(WithText(u"menu"_s).ToolArguments()));

        WithText(u"button"_s).Apply();
        QGuiApplication::clipboard()->clear();
        fmMain->ToolbarButton971->click();
        QCOMPARE(Clipboard()->data(u"text/plain"_s), RunTool(WithText(u"button"_s).ToolArguments()));
    }

    // A text long enough that EndHTML needs more than six digits still gives a document whose
    // offsets cut out the fragment.
    void longTextPastTheOffsetLimit()
    {
#ifdef LUMIWEFT_SANITIZED
        // Shorter for the sanitised build, but still long enough: 40,000 characters at 30 bytes
        // each make 1,200,000, which needs seven digits.
        const qsizetype length = 40'000;
#else
        const qsizetype length = 1'000'000;
#endif
        // The phrase has 9 characters, so one extra repeat covers the remainder: 111,112 repeats
        // give 1,000,008 characters, cut to 1,000,000.
        const QString text = u"Lumiweft "_s.repeated(length / 9 + 1).left(length);
        WithText(text).Apply();
        // Checked before the copy, because a length limit in the text box would cut the text and
        // make the sizes below misleading.
        QCOMPARE(fmMain->edMain->text().size(), length);
        fmMain->PutCodeOnClipboard();
        const QByteArray fragment = Clipboard()->data(u"text/plain"_s);
        // Each character, spaces too, gets its own FONT element: 29 bytes of markup and one ASCII
        // byte.
        QCOMPARE(fragment.size(), 30 * length);
        const QByteArray document = Clipboard()->data(u"HTML Format"_s);
        QVERIFY(document.size() > 1'000'000);
        QVERIFY(SlicedFragment(document) == fragment);
        QVERIFY(document.mid(HeaderValue(document, "StartHTML")).startsWith("<html>"));
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any widget, so it precedes CreateForms. The inner
    // block ends the test object's life before DestroyForms removes the forms it works on.
    TApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    CreateForms();
    int result = 0;
    {
        TstClipboard test;
        result = QTest::qExec(&test, argc, argv);
    }
    DestroyForms();
    return result;
}

#include "tst_clipboard.moc"
