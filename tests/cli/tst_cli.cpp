// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// lumiweft-export as a whole process: arguments and standard input in, the exact bytes out.
#include "export/clipboard_document.h"
#include "export/formats.h"
#include "export/html_fragment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// The defaults stand for a program that did not start or that crashed. The tests expect exit codes
// from 0 to 3, so -1 cannot pass for any of them.
struct Run {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Depends on LUMIWEFT_BUILD_DIR being set to the build folder. When it is unset the path becomes
// "/cli/lumiweft-export", which initTestCase checks before any test runs.
QString Tool()
{
    return qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/cli/lumiweft-export"_s;
}

// Runs one process to its end and collects both output streams. A program that cannot be started
// gives the default Run, with exit code -1 and empty streams, so callers learn of it from the exit
// code.
Run Execute(
    const QString &program, const QStringList &arguments, const QByteArray &input, bool closeInput = true)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    // The write is only queued here. waitForFinished below feeds the input and drains the output
    // together, so a large text does not block on a full pipe in either direction.
    if (!input.isEmpty())
        process.write(input);
    // Closing takes effect after the queued bytes have gone out, and gives the program its end of
    // input. Without it, a program reading standard input to the end would wait until the timeout.
    if (closeInput)
        process.closeWriteChannel();
    process.waitForFinished(60'000);
    Run run;
    // exitCode() means nothing after a crash, so a crash is turned into -1 instead of a number
    // that might look like a proper exit.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// The tool proper alone, without the start that writes the css format itself.
QString WholeTool()
{
    // Run only as the yardstick for Tool(): the startMatches tests give both programs the same
    // arguments and input, and compare what comes back.
    return qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/tests/cli/lumiweft-export-whole"_s;
}

Run Export(const QStringList &arguments, const QByteArray &input = {})
{
    return Execute(Tool(), arguments, input);
}

// Through the shell, for arguments that are not text (bytes that are not UTF-8) or for redirections.
Run ExportVia(const QString &script, const QByteArray &input = {})
{
    // The first word after the script becomes the shell's $0, so scripts reach the tool as "$0"
    // without quoting its path into the script text. A script that uses exec also hands the tool's
    // own exit code straight back.
    return Execute(u"/bin/sh"_s, { u"-c"_s, script, Tool() }, input);
}

// The expected output, made by calling the library directly with the values the tool uses when no
// option is given. Colours are numbers with red in the lowest byte: 65280 is 0x00FF00, written
// #00FF00, while 16711680 is 0xFF0000, written #0000FF. Font wrapper and record are both off.
QByteArray Fragment(const QString &text, TColor c1 = 65280, TColor c2 = 12632256, TColor c3 = 16711680,
    TColor c4 = 12632256, TBlendType blend = btTwoColor)
{
    return BuildHtmlFragment(text, c1, c2, c3, c4, blend, u"Arial"_s, 10, false, false, false, false);
}

} // namespace

// Most tests compare the tool's bytes with what the library builds in this process for the same
// settings, so they check the tool's handling of arguments and input more than the colouring
// itself. The exit codes form a contract checked throughout: 0 for success, 1 for a failure while
// running (module, writing, memory), 2 for refused arguments or input, 3 for a result over the
// budget. Each function ending in _data supplies the rows of the test it is named after, and its
// column names must match the QFETCH names there.
class TstCli : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the test functions, so a missing build gives one clear
    // message instead of a failure in every row.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(Tool()).isExecutable(), qPrintable(Tool() + u" is not built"_s));
    }

    // Each row must succeed with nothing on standard error. Two rows spell out literal bytes for
    // "Hi"; many others rely on BuildHtmlFragment, so the literal rows are what pins the markup
    // itself.
    void output_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        // With two letters the blend has no steps between its ends: H takes the first colour and i
        // the third. The second and fourth colours do not show in a two-color blend.
        const QByteArray hi = "<FONT COLOR=\"#00FF00\">H</FONT><FONT COLOR=\"#0000FF\">i</FONT>";
        QTest::newRow("worked example") << QStringList { u"--text"_s, u"Hi"_s } << QByteArray() << hi;
        QTest::newRow("worked example with both options")
            << QStringList { u"--text"_s, u"Hi"_s, u"--include-font"_s, u"--use-tag"_s, u"--bold"_s }
            << QByteArray()
            << QByteArray("<LUMIWEFT TEXT=\"Hi\" COLOR1=\"#00FF00\" COLOR2=\"#C0C0C0\" COLOR3=\"#0000FF\" "
                          "COLOR4=\"#C0C0C0\" TYPE=\"0\"><FONT SIZE=\"2\" FACE=\"Arial\"><B>")
                + hi + "</B></FONT></LUMIWEFT>";
        // Even with no letters both ends of the blend are written, each as an empty FONT element,
        // so the output is not empty.
        QTest::newRow("empty text") << QStringList { u"--text"_s, QString() } << QByteArray()
                                    << QByteArray(
                                           "<FONT COLOR=\"#00FF00\"></FONT><FONT COLOR=\"#0000FF\"></FONT>");
        QTest::newRow("value after an equals sign") << QStringList { u"--text=Hi"_s } << QByteArray() << hi;
        QTest::newRow("stdin without a line break") << QStringList() << QByteArray("Hi") << hi;
        QTest::newRow("stdin, final LF dropped") << QStringList() << QByteArray("Hi\n") << hi;
        QTest::newRow("stdin, final CR LF dropped") << QStringList() << QByteArray("Hi\r\n") << hi;
        // One line break at the end counts as the end of the input, and further ones belong to the
        // text: "Hi\n\n" is coloured as "Hi\n", three characters.
        QTest::newRow("stdin, only one LF dropped")
            << QStringList() << QByteArray("Hi\n\n") << Fragment(u"Hi\n"_s);
        QTest::newRow("stdin, only one CR LF dropped")
            << QStringList() << QByteArray("Hi\r\n\r\n") << Fragment(u"Hi\r\n"_s);
        // A CR is dropped only as part of a final CR LF. Alone it is text and gets coloured.
        QTest::newRow("stdin, a lone CR stays") << QStringList() << QByteArray("Hi\r") << Fragment(u"Hi\r"_s);
        QTest::newRow("empty stdin") << QStringList() << QByteArray() << Fragment(QString());
        QTest::newRow("--text wins over stdin")
            << QStringList { u"--text"_s, u"Hi"_s } << QByteArray("other") << hi;
        // Holds a letter with a combining mark, an emoji with a skin tone, a flag made of two code
        // points and a Han character, so decoding must keep sequences of two to four bytes intact.
        QTest::newRow("Unicode from stdin") << QStringList() << u"e\u0301👍🏽🇩🇪漢\n"_s.toUtf8()
                                            << Fragment(u"e\u0301👍🏽🇩🇪漢"_s);
        // Hex is read as red, green, blue and a number as it stands, so "#FF0000" and "255" are
        // the same red. "#00ff80" becomes 0x80FF00, showing that small letters are accepted, and
        // -16777216 wraps to 0xFF000000 in 32 bits. The negative number follows its option as a
        // separate argument and must not be taken for an option.
        QTest::newRow("colours in hex and as numbers") << QStringList {
            u"--text"_s, u"abc"_s, u"--color1"_s, u"#FF0000"_s, u"--color2"_s, u"255"_s, u"--color3"_s,
            u"#00ff80"_s, u"--color4"_s, u"-16777216"_s, u"--blend"_s, u"three-color"_s
        } << QByteArray() << Fragment(u"abc"_s, 0x0000FF, 255, 0x80FF00, 0xFF000000u, btThreeColor);
        // The lowest 32-bit integer is accepted although it names no blend. One past the highest,
        // 2147483648, is refused in refused_data.
        QTest::newRow("blend by number, any integer")
            << QStringList { u"--text"_s, u"abcdef"_s, u"--blend"_s, u"-2147483648"_s } << QByteArray()
            << Fragment(u"abcdef"_s, 65280, 12632256, 16711680, 12632256,
                   std::numeric_limits<std::int32_t>::min());
        QTest::newRow("font face, size and style")
            << QStringList { u"--text"_s, u"a"_s, u"--include-font"_s, u"--font-name"_s, u"Liberation Sans"_s,
                   u"--font-size=-5"_s, u"--italic"_s, u"--bold"_s }
            << QByteArray()
            << BuildHtmlFragment(u"a"_s, 65280, 12632256, 16711680, 12632256, btTwoColor,
                   u"Liberation Sans"_s, -5, true, true, true, false);
        // Font options are accepted without --include-font but leave no trace, so the result
        // equals the plain one.
        QTest::newRow("style without --include-font writes nothing")
            << QStringList { u"--text"_s, u"Hi"_s, u"--bold"_s, u"--italic"_s, u"--font-size"_s, u"40"_s }
            << QByteArray() << hi;
        // The text as it stands, as in the text box: a leading U+FEFF is no byte-order mark here.
        QTest::newRow("--text keeps a leading U+FEFF")
            << QStringList { u"--text"_s, u"\uFEFFHi"_s } << QByteArray() << Fragment(u"\uFEFFHi"_s);
        // The bytes EF BB BF are U+FEFF in UTF-8. A decoder that strips a byte-order mark by
        // default would lose a character here.
        QTest::newRow("stdin keeps a leading U+FEFF")
            << QStringList() << QByteArray("\xEF\xBB\xBFHi\n") << Fragment(u"\uFEFFHi"_s);
        // A font name keeps 31 characters, as in the window, and is cut between characters only.
        const QString a30(30, u'A');
        // The 31st character is the e together with its combining mark U+0301. Cutting after 31
        // code units would drop the mark, so the name must come out one unit longer, without xyz.
        QTest::newRow("font name cut after a letter with its mark")
            << QStringList { u"--text"_s, u"a"_s, u"--include-font"_s, u"--font-name"_s,
                   a30 + u"e\u0301xyz"_s }
            << QByteArray()
            << BuildHtmlFragment(u"a"_s, 65280, 12632256, 16711680, 12632256, btTwoColor, a30 + u"e\u0301"_s,
                   10, false, false, true, false);
        // The thumb and its skin tone are two code points and four UTF-16 units, yet count as the
        // one 31st character. A cut by units would split a surrogate pair.
        QTest::newRow("font name cut after an emoji")
            << QStringList { u"--text"_s, u"a"_s, u"--include-font"_s, u"--font-name"_s,
                   a30 + u"👍🏽xyz"_s }
            << QByteArray()
            << BuildHtmlFragment(u"a"_s, 65280, 12632256, 16711680, 12632256, btTwoColor, a30 + u"👍🏽"_s,
                   10, false, false, true, false);
        // The limit itself: 30 letters and one more are left alone.
        QTest::newRow("font name of 31 characters kept")
            << QStringList { u"--text"_s, u"a"_s, u"--include-font"_s, u"--font-name"_s, a30 + u"B"_s }
            << QByteArray()
            << BuildHtmlFragment(u"a"_s, 65280, 12632256, 16711680, 12632256, btTwoColor, a30 + u"B"_s, 10,
                   false, false, true, false);
        QTest::newRow("the document")
            << QStringList { u"--document"_s, u"--use-tag"_s } << QByteArray("Grüße\n")
            << BuildClipboardDocument(BuildHtmlFragment(u"Grüße"_s, 65280, 12632256, 16711680, 12632256,
                   btTwoColor, u"Arial"_s, 10, false, false, false, true));
    }
    // Standard error is compared first, so that a row which fails shows the tool's own message and
    // not just an unexpected exit code.
    void output()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        const Run run = Export(arguments, input);
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, expected);
    }

    void blendNamesMatchNumbers()
    {
        // The order is the numbering: a name's index is its blend number, from two-color as 0 to
        // three-color as 4. The loop passes that index to the library as the blend, so reordering
        // the list breaks the test.
        const QStringList names { u"two-color"_s, u"fan-out"_s, u"interleaved"_s, u"fan-in"_s,
            u"three-color"_s };
        for (int k = 0; k < names.size(); ++k) {
            const QStringList text { u"--text"_s, u"Lumiweft"_s };
            const Run byName = Export(text + QStringList { u"--blend"_s, names[k] });
            QCOMPARE(byName.ExitCode, 0);
            QCOMPARE(byName.Out, Fragment(u"Lumiweft"_s, 65280, 12632256, 16711680, 12632256, k));
            // The number form is compared with the name form, which has just been checked against
            // the library.
            QCOMPARE(Export(text + QStringList { u"--blend"_s, QString::number(k) }).Out, byName.Out);
        }
    }

    void longText()
    {
#ifdef LUMIWEFT_SANITIZED
        // A tenth of the length under the sanitizers, which make the tool and this test slower and
        // hungrier for memory.
        const qsizetype length = 100'000;
#else
        const qsizetype length = 1'000'000;
#endif
        // The phrase has nine characters, so dividing and adding one gives at least enough:
        // 111,112 repeats make 1,000,008 characters, cut to 1,000,000. No character in it needs
        // escaping, which the size check below relies on.
        const QString text = u"Lumiweft "_s.repeated(length / 9 + 1).left(length);
        const Run run = Export({}, text.toUtf8() + "\n");
        QCOMPARE(run.ExitCode, 0);
        // Each character is wrapped by itself: 22 bytes for the opening FONT tag with its colour,
        // 1 for the letter and 7 for the closing tag make 30.
        QCOMPARE(run.Out.size(), 30 * length);
        // QVERIFY instead of QCOMPARE keeps some 30 MB of markup out of the failure message.
        QVERIFY(run.Out == Fragment(text));
    }

    // Standard input is read and converted a piece of 65,536 bytes at a time: a sequence across
    // the edge of a piece is one character, a broken one there or far on is refused, from a pipe
    // as from a file.
    void inputInPieces()
    {
        // Must equal the size of the pieces the tool reads. With another value these inputs would
        // still pass, but would no longer lie across an edge.
        constexpr qsizetype kPiece = 65'536;
        // The three characters take two, three and four bytes in UTF-8.
        for (const QString &character : { u"\u00e9"_s, u"\u6f22"_s, u"\U0001F44D"_s })
            for (qsizetype before = 1; before <= 4; ++before) {
                // The character starts "before" bytes ahead of the edge. With four bytes and
                // before = 1, one byte lies in the first piece and three in the next; with before
                // = 4 the character ends exactly at the edge.
                const QString text = u"a"_s.repeated(kPiece - before) + character + u"z"_s;
                // The line break crosses the edge too: with the two-byte character and before = 4,
                // the text fills 65,535 bytes, so CR ends the first piece and LF opens the second,
                // and both must still be dropped.
                const Run run = Export({}, text.toUtf8() + "\r\n");
                QCOMPARE(run.ExitCode, 0);
                QVERIFY(run.Out == Fragment(text));
            }
        QTemporaryDir dir;
        const QString file = dir.filePath(u"text"_s);
        // Three ways to be broken: a three-byte sequence that starts on the last byte of a piece
        // and meets an "a" where its third byte belongs, a byte FF right after three good pieces,
        // and an input that ends inside a four-byte sequence one byte into the second piece.
        const QByteArray broken[] = { QByteArray(kPiece - 1, 'a') + "\xE6\xBC" + "a",
            QByteArray(3 * kPiece, 'a') + "\xFF", QByteArray(kPiece - 2, 'a') + "\xF0\x9F\x91" };
        for (const QByteArray &bytes : broken) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            // Closing writes out what QFile still buffers, so the tool reads the complete file.
            out.close();
            // The path is put into the script in place of $1 because ExportVia passes no argument
            // beyond $0.
            for (const Run &run :
                { Export({}, bytes), ExportVia(u"\"$0\" < \"$1\""_s.replace(u"$1"_s, file)) }) {
                QCOMPARE(run.ExitCode, 2);
                // Nothing may come out even when the fault lies three pieces in, so the tool has
                // to check the whole input before it writes the first byte.
                QVERIFY(run.Out.isEmpty());
                QVERIFY(run.Err.contains("not valid UTF-8"));
            }
        }
    }

    // The start writes the css format itself and hands everything else, and everything it cannot
    // vouch for, to the tool proper: what comes out is the tool proper's, byte for byte, message
    // for message.
    void startMatchesTheWholeTool_data()
    {
        // No expected bytes are listed: the other program's answer is the expectation, for
        // refusals as much as for output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        const QStringList css { u"--format"_s, u"css"_s };
        // Rows without an input run with empty standard input, which matters where --text is
        // absent as well.
        const auto row = [](const char *name, const QStringList &arguments, const QByteArray &input = {}) {
            QTest::newRow(name) << arguments << input;
        };
        // Written by the start.
        row("escapes", css + QStringList { u"--text"_s, u"<b>Tom & \"Jerry\"</b> 'x'"_s });
        row("stdin, CR LF dropped", css, "caf\xC3\xA9 & \xF0\x9F\x91\x8D\r\n");
        row("stdin, one LF only", css, "a\n\n");
        row("stdin empty", css);
        // An empty value after the equals sign is a value, unlike the bare --text at the end of
        // the "value missing" row.
        row("text empty", css + QStringList { u"--text="_s });
        // The length 19 is given because the NUL inside would otherwise end the array early; it
        // must be recounted when the bytes change. The literal is split after the first three
        // bytes because "\xBFa" would be read as one longer hex escape. The sequences after b are
        // U+FFFE, U+FFFF, U+FDD0 and U+10FFFF, all valid UTF-8.
        row("BOM, NUL, noncharacters, last code point", css,
            QByteArray("\xEF\xBB\xBF"
                       "a\0b\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90\xF4\x8F\xBF\xBF",
                19));
        row("three-color by number, colours",
            { u"--format=css"_s, u"--blend=4"_s, u"--color1"_s, u"#a0b0c0"_s, u"--color2=255"_s,
                u"--color3"_s, u"-1"_s, u"--text"_s, u"x"_s });
        row("options without effect",
            css
                + QStringList { u"--space"_s, u"oklab"_s, u"--merge"_s, u"--bold"_s, u"--italic"_s,
                    u"--font-name"_s, u"Noto Sans"_s, u"--font-size=12"_s, u"--background"_s, u"#FFFFFF"_s,
                    u"--blend"_s, u"fan-in"_s, u"--text"_s, u"ab"_s });
        row("a later --format wins",
            { u"--format"_s, u"font"_s, u"--format"_s, u"css"_s, u"--text"_s, u"ab"_s });
        // Handed to the tool proper.
        row("not UTF-8 on stdin", css, "ab\xFF");
        // ED A0 80 would decode to U+D800, a surrogate, which UTF-8 does not allow.
        row("a surrogate in UTF-8", css, "a\xED\xA0\x80");
        // C0 AF spells "/" (2F) in two bytes where one is enough, a form UTF-8 forbids.
        row("an overlong form", css, "\xC0\xAF");
        row("bad colour", css + QStringList { u"--color1"_s, u"#12345"_s, u"--text"_s, u"a"_s });
        row("bad blend", css + QStringList { u"--blend"_s, u"2147483648"_s });
        row("value missing", css + QStringList { u"--text"_s });
        row("flag with a value", css + QStringList { u"--merge=1"_s, u"--text"_s, u"a"_s });
        row("unknown format", { u"--format"_s, u"CSS"_s, u"--text"_s, u"a"_s });
        row("other format", { u"--format"_s, u"span"_s, u"--text"_s, u"<a>"_s });
        // The apostrophe and the backslash both have a meaning inside a CSS string, so the font
        // name needs escaping.
        row("font wrapper",
            css + QStringList { u"--include-font"_s, u"--font-name"_s, u"Ti'm\\s"_s, u"--text"_s, u"a"_s });
        row("record", css + QStringList { u"--use-tag"_s, u"--text"_s, u"a\"b"_s });
        row("document", css + QStringList { u"--document"_s, u"--text"_s, u"ab"_s });
        row("budget", css + QStringList { u"--budget"_s, u"10"_s, u"--text"_s, u"ab"_s });
        row("contrast", css + QStringList { u"--min-contrast"_s, u"4.5"_s, u"--text"_s, u"ab"_s });
        row("decode", { u"--decode"_s, u"--text"_s, u"<span>a</span>"_s });
        row("help", css + QStringList { u"--help"_s });
        row("positional", css + QStringList { u"text"_s });
    }
    void startMatchesTheWholeTool()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        const Run start = Export(arguments, input);
        const Run whole = Execute(WholeTool(), arguments, input);
        // Without this check, two programs that both failed to start would give -1 and empty
        // streams, and every comparison below would pass.
        QCOMPARE(whole.ExitCode >= 0, true);
        QCOMPARE(start.Err, whole.Err);
        QCOMPARE(start.ExitCode, whole.ExitCode);
        QVERIFY(start.Out == whole.Out);
    }

    // The same on random texts from pieces that matter: the escaped bytes, line breaks, multi-byte
    // sequences whole and cut, bytes that are never UTF-8.
    void startMatchesTheWholeToolOnRandomTexts()
    {
        // The order matters: the first fifteen pieces are complete characters and are drawn often,
        // the last five rarely. Those are a cut sequence, FF, an encoded surrogate (U+DFFF), a
        // value past U+10FFFF, and a NUL, which needs the counting constructor because a literal
        // would come out empty. A new piece must go into the right group, and the numbers 15 and 5
        // in the loop must follow.
        const QByteArray pieces[] = { "a", "Z ", "&", "<", ">", "\"", "'", "\r", "\n", "\r\n", "\xC3\xA9",
            "\xE6\xBC\xA2", "\xF0\x9F\x91\x8D", "\xE2\x80\xAE", "\xCC\x81", "\xE6\xBC", "\xFF",
            "\xED\xBF\xBF", "\xF4\x90\x80\x80", QByteArray(1, '\0') };
        // A fixed seed gives the same texts on every run, so a failure can be repeated.
        std::uint32_t seed = 20261218;
        // A linear congruential generator that wraps at 32 bits. It drops the lowest eight bits,
        // which repeat after short cycles, and returns a value from 0 to bound - 1, so bound must
        // not be zero.
        const auto next = [&seed](std::uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        const int texts = 60;
        for (int t = 0; t < texts; ++t) {
            QByteArray text;
            // From 0 to 39 pieces, so an empty input can occur too.
            const std::uint32_t length = next(40);
            for (std::uint32_t k = 0; k < length; ++k) {
                // Broken sequences rarely, so that most texts are written by the start.
                const std::uint32_t pick = next(100) < 97 ? next(15) : 15 + next(5);
                text += pieces[pick];
            }
            // next(6) also yields 5, a blend number with no name. For the colour, the shifted seed
            // already lies below 2 to the 24th, so the whole 24-bit range can come up. The braces
            // evaluate from left to right, which keeps the sequence of draws fixed.
            const QStringList arguments { u"--format"_s, u"css"_s, u"--blend"_s, QString::number(next(6)),
                u"--color2"_s, QString::number(next(1u << 24)) };
            const Run start = Export(arguments, text);
            const Run whole = Execute(WholeTool(), arguments, text);
            // The input is reported in hex because it can hold control characters and broken bytes
            // that would not print.
            QVERIFY2(start.ExitCode == whole.ExitCode && start.Err == whole.Err && start.Out == whole.Out,
                qPrintable(u"differs for the input "_s + QString::fromLatin1(text.toHex(' '))));
        }
    }

    // Without its module the start says so and fails; the css format does not need it.
    void moduleMissing()
    {
        // The program is copied by itself into an empty folder. The message checked below names a
        // path in that folder, which shows that the module is looked for beside the program and
        // not in the build folder.
        QTemporaryDir dir;
        const QString copy = dir.filePath(u"lumiweft-export"_s);
        QVERIFY(QFile::copy(Tool(), copy));
        const Run run = Execute(copy, { u"--text"_s, u"a"_s }, {});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.startsWith("lumiweft-export: cannot load " + dir.path().toUtf8() + '/'),
            run.Err.constData());
        QVERIFY(run.Out.isEmpty());
        // The same lone copy still writes css, so this format must not come to depend on the
        // module.
        const Run css = Execute(copy, { u"--format"_s, u"css"_s, u"--text"_s, u"a"_s }, {});
        QCOMPARE(css.ExitCode, 0);
        QVERIFY(css.Out.endsWith(">a</span>"));
    }

    void helpAndVersion()
    {
        const Run help = Export({ u"--help"_s });
        QCOMPARE(help.ExitCode, 0);
        QVERIFY(help.Out.startsWith("Usage: lumiweft-export [--text TEXT]"));
        QVERIFY(help.Out.contains("--document"));
        QCOMPARE(help.Err, QByteArray());

        // --version takes precedence over a text to colour, even when it comes last.
        const Run version = Export({ u"--text"_s, u"Hi"_s, u"--version"_s });
        QCOMPARE(version.ExitCode, 0);
        // The version is spelled out, so a new version number has to be entered here as well.
        QCOMPARE(version.Out, QByteArray("lumiweft-export 2.21\n"));
    }

    // "named" is the part of the message that tells the user which argument or input is at fault.
    void refused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("named");

        QTest::newRow("unknown option")
            << u"exec \"$0\" --text Hi --colour1 1"_s << QByteArray() << QByteArray("'--colour1'");
        QTest::newRow("single dash") << u"exec \"$0\" -t Hi"_s << QByteArray() << QByteArray("'-t'");
        QTest::newRow("stray argument") << u"exec \"$0\" Hi"_s << QByteArray() << QByteArray("'Hi'");
        QTest::newRow("value missing")
            << u"exec \"$0\" --text Hi --color1"_s << QByteArray() << QByteArray("--color1 needs a value");
        QTest::newRow("flag with a value")
            << u"exec \"$0\" --text Hi --bold=yes"_s << QByteArray() << QByteArray("--bold takes no value");
        QTest::newRow("hex colour too short") << u"exec \"$0\" --text Hi --color2 '#12345'"_s << QByteArray()
                                              << QByteArray("--color2: invalid colour '#12345'");
        QTest::newRow("hex colour not hex") << u"exec \"$0\" --text Hi --color1 '#GG0000'"_s << QByteArray()
                                            << QByteArray("--color1: invalid colour '#GG0000'");
        // 4294967296 is 2 to the 32nd, one more than the largest number a colour can hold.
        QTest::newRow("colour past 32 bits") << u"exec \"$0\" --text Hi --color4 4294967296"_s << QByteArray()
                                             << QByteArray("--color4: invalid colour '4294967296'");
        QTest::newRow("colour with a plus sign") << u"exec \"$0\" --text Hi --color3 +5"_s << QByteArray()
                                                 << QByteArray("--color3: invalid colour '+5'");
        QTest::newRow("colour name") << u"exec \"$0\" --text Hi --color3 blue"_s << QByteArray()
                                     << QByteArray("--color3: invalid colour 'blue'");
        QTest::newRow("blend name misspelt") << u"exec \"$0\" --text Hi --blend fanout"_s << QByteArray()
                                             << QByteArray("--blend: invalid blend type 'fanout'");
        // 2147483648 is one more than the largest signed 32-bit integer.
        QTest::newRow("blend past 32 bits") << u"exec \"$0\" --text Hi --blend 2147483648"_s << QByteArray()
                                            << QByteArray("--blend: invalid blend type '2147483648'");
        QTest::newRow("font size not a number") << u"exec \"$0\" --text Hi --font-size 10pt"_s << QByteArray()
                                                << QByteArray("--font-size: invalid size '10pt'");
        // The shell's printf turns the octal \377 into the byte FF. QProcess takes arguments as
        // QString and could not pass such a byte itself.
        QTest::newRow("--text not UTF-8") << u"exec \"$0\" --text \"$(printf 'a\\377b')\""_s << QByteArray()
                                          << QByteArray("--text is not valid UTF-8");
        QTest::newRow("--font-name not UTF-8")
            << u"exec \"$0\" --text a --font-name \"$(printf '\\300\\257')\""_s << QByteArray()
            << QByteArray("--font-name is not valid UTF-8");
        // The é is a single byte E9, as in Latin-1. In UTF-8 that byte opens a three-byte
        // sequence, which the line break then interrupts.
        QTest::newRow("stdin not UTF-8")
            << u"exec \"$0\""_s << QByteArray("caf\xE9\n") << QByteArray("standard input is not valid UTF-8");
        QTest::newRow("stdin with an encoded surrogate") << u"exec \"$0\""_s << QByteArray("a\xED\xA0\x80")
                                                         << QByteArray("standard input is not valid UTF-8");
        QTest::newRow("stdin cut inside a character") << u"exec \"$0\""_s << QByteArray("ok \xF0\x9F\x91")
                                                      << QByteArray("standard input is not valid UTF-8");
    }
    void refused()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, named);
        // A refusal writes nothing to standard output and exactly one line, with the program's
        // name in front, to standard error.
        const Run run = ExportVia(script, input);
        QCOMPARE(run.ExitCode, 2);
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.startsWith("lumiweft-export: "), run.Err.constData());
        QVERIFY2(run.Err.contains(named), run.Err.constData());
        QCOMPARE(run.Err.count('\n'), 1);
        QVERIFY(run.Err.endsWith('\n'));
    }

    // A full disk must not look like success, whatever is written.
    void writeFailureIsReported_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::newRow("fragment") << u"--text Hi"_s;
        QTest::newRow("document") << u"--text Hi --document"_s;
        QTest::newRow("help") << u"--help"_s;
        QTest::newRow("version") << u"--version"_s;
        QTest::newRow("css, written by the start") << u"--format css --text Hi"_s;
    }
    void writeFailureIsReported()
    {
        QFETCH(QString, arguments);
        // Writing to /dev/full fails as if the disk were full. Systems without that device skip
        // the test.
        if (!QFileInfo::exists(u"/dev/full"_s))
            QSKIP("no /dev/full here");
        // Outputs this short may sit in a buffer until the program ends, so the result of the last
        // flush has to be checked as well as that of each write.
        const Run run = ExportVia(u"exec \"$0\" "_s + arguments + u" >/dev/full"_s);
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(
            run.Err, QByteArray("lumiweft-export: cannot write standard output: No space left on device\n"));
    }

    // More text than memory allows ends with one line and exit 1, never with an abort.
    void outOfMemory_data()
    {
        // ulimit -v counts in units of 1024 bytes, so 1000000 is about 1 GB. The input is zero
        // bytes, which are valid one-byte characters, so the size is what stops the tool and not
        // the decoding. In the last row the limit works out as 20,000,000 * 4 / 1024 + 1024 =
        // 79,149 units.
        QTest::addColumn<QString>("script");
        // Refused while reading: an endless input, and 300 MB under a limit of 1 GB (the streamed
        // formats need about three bytes a byte of text).
        QTest::newRow("endless input") << u"ulimit -v 1000000 && exec \"$0\" </dev/zero"_s;
        QTest::newRow("endless input, css") << u"ulimit -v 1000000 && exec \"$0\" --format css </dev/zero"_s;
        // The parentheses keep the limit to the tool, leaving head without one. The exit code of a
        // pipeline is that of its last command, here the tool.
        QTest::newRow("300 MB through a pipe")
            << u"head -c 300000000 /dev/zero | (ulimit -v 1000000 && exec \"$0\")"_s;
        // truncate extends the file without writing data, so 300 MB of zeros cost hardly any disk
        // space.
        QTest::newRow("300 MB in a file")
            << u"truncate -s 300000000 \"$1\" && ulimit -v 1000000 && exec \"$0\" <\"$1\""_s;
        // The clipboard document holds the whole output, some 30 bytes a byte of text.
        QTest::newRow("20 MB for the clipboard document")
            << u"truncate -s 20000000 \"$1\" && ulimit -v 400000 && exec \"$0\" --document <\"$1\""_s;
        // Read whole, but colouring it does not fit: the limit leaves the text the working memory
        // it is read for and nothing for the program itself.
        QTest::newRow("allocation fails while colouring")
            << u"truncate -s 20000000 \"$1\" && ulimit -v $((20000000 * 4 / 1024 + 1024)) && exec \"$0\" <\"$1\""_s;
    }
    void outOfMemory()
    {
#ifdef LUMIWEFT_SANITIZED
        QSKIP("the sanitizers reserve more address space than the limits leave");
#endif
        QFETCH(QString, script);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess process;
        // Started directly and not through ExportVia, because these scripts need a second
        // argument: $1 is a path in the temporary folder for the input file.
        process.start(u"/bin/sh"_s, { u"-c"_s, script, Tool(), folder.filePath(u"input"_s) });
        // The wait itself is checked, so a tool that goes on reading an endless input fails the
        // test after 60 seconds.
        QVERIFY(process.waitForFinished(60'000));
        // An abort ends the process by a signal, which shows up as a crash exit and not as an exit
        // code.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardError(),
            QByteArray("lumiweft-export: out of memory: the text is too long for the memory available\n"));
    }

    // The limit on reading is that of the path taken: a text the streamed formats have room for
    // is coloured whole, though the clipboard document would not fit in the same memory.
    void textThatFitsIsColoured()
    {
#ifdef LUMIWEFT_SANITIZED
        QSKIP("the sanitizers reserve more address space than the limits leave");
#endif
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // One limit of about 410 MB holds for both runs, since the shell sets it before starting
        // them. The first streams 900 MB through wc, which keeps that mass out of this test's
        // memory; the second would have to hold all of it at once and must fail.
        const QString script = u"head -c 30000000 /dev/zero | tr '\\0' a >\"$1\" && ulimit -v 400000 && "
                               "\"$0\" <\"$1\" | wc -c && exec \"$0\" --document <\"$1\""_s;
        QProcess process;
        process.start(u"/bin/sh"_s, { u"-c"_s, script, Tool(), folder.filePath(u"input"_s) });
        QVERIFY(process.waitForFinished(120'000));
        // 30,000,000 letters at 30 bytes each make 900,000,000. The count is all that standard
        // output holds, so the failed document run wrote nothing.
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray::number(30 * 30'000'000));
        // The exit code and the message belong to the second run, as exec puts it in the shell's
        // place.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(process.readAllStandardError(),
            QByteArray("lumiweft-export: out of memory: the text is too long for the memory available\n"));
    }

    // Every format through the tool is the library's output for the same description, merged or
    // not, with the font wrapper and the record.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("merge");
        // The rows come from the library's own table, so a format added there is tested without a
        // change here. The %s below needs each name's data to end in a null byte.
        for (const TFormatRow &row : OutputFormats()) {
            const QString name = QString::fromLatin1(row.Name);
            QTest::addRow("%s", row.Name.data()) << name << false;
            QTest::addRow("%s merged", row.Name.data()) << name << true;
        }
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(bool, merge);
        // Mixes what formats may have to escape or protect: two spaces in a row, angle brackets,
        // an ampersand, a section sign, square brackets, a quote and a backslash, then a combining
        // mark and an emoji with a skin tone.
        const QString text = u"Lumi  weft <&> \u00a7[b]\"\\ e\u0301👍🏽"_s;
        // These settings must mirror the arguments below one by one. What neither side sets is
        // left to the defaults, so a default that differs between tool and library shows up as a
        // difference too.
        TOutputOptions options;
        options.Blend = btThreeColor;
        options.IncludeFont = options.UseTag = options.Bold = options.Italic = true;
        options.FontName = u"Liberation Sans"_s;
        options.Merge = merge;
        QStringList arguments { u"--text"_s, text, u"--format"_s, format, u"--blend=three-color"_s,
            u"--include-font"_s, u"--use-tag"_s, u"--bold"_s, u"--italic"_s, u"--font-name"_s,
            u"Liberation Sans"_s };
        if (merge)
            arguments << u"--merge"_s;
        const Run run = Export(arguments);
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        const TFormatRow *row = FindOutputFormat(format.toStdString());
        // Stops the test before a null row is dereferenced below.
        QVERIFY(row);
        QCOMPARE(run.Out, BuildOutput(DescribeOutput(text, options), row->Format));
    }

    void formatsNamedInHelpAndErrors()
    {
        const Run help = Export({ u"--help"_s });
        // "html" is not a format name, so the message has to help by listing the ones that exist.
        const Run unknown = Export({ u"--text"_s, u"Hi"_s, u"--format"_s, u"html"_s });
        QCOMPARE(unknown.ExitCode, 2);
        QCOMPARE(unknown.Out, QByteArray());
        QCOMPARE(unknown.Err.count('\n'), 1);
        QVERIFY2(unknown.Err.contains("unknown format 'html'"), unknown.Err.constData());
        for (const TFormatRow &row : OutputFormats()) {
            const QByteArray name(row.Name.data(), static_cast<qsizetype>(row.Name.size()));
            // Each name must open its own help line, indented by two spaces and followed by one. A
            // name that is merely the start of a longer one, or is mentioned in running text, does
            // not count.
            QVERIFY2(help.Out.contains("\n  " + name + ' '), name.constData());
            QVERIFY2(unknown.Err.contains(name), name.constData());
        }
        // The clipboard document carries HTML, so bbcode is refused as a usage error with exit
        // code 2, while span below is wrapped like the default format.
        const Run document = Export({ u"--text"_s, u"Hi"_s, u"--format"_s, u"bbcode"_s, u"--document"_s });
        QCOMPARE(document.ExitCode, 2);
        QVERIFY2(document.Err.contains("not an HTML format"), document.Err.constData());
        const Run spanDocument = Export({ u"--text"_s, u"Hi"_s, u"--format"_s, u"span"_s, u"--document"_s });
        QCOMPARE(spanDocument.ExitCode, 0);
        QCOMPARE(spanDocument.Out,
            BuildClipboardDocument(BuildOutput(DescribeOutput(u"Hi"_s, {}), TOutputFormat::Span)));
    }

    // The budget counts characters (code points), not bytes; over it, nothing is written.
    void budget_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // "é漢" as mc-ampersand: two codes of 8 and two characters, 18 code points, 21 bytes.
        const QStringList text { u"--text"_s, u"é漢"_s, u"--format"_s, u"mc-ampersand"_s };
        QTest::newRow("exactly the length") << text + QStringList { u"--budget"_s, u"18"_s } << 0;
        QTest::newRow("one short") << text + QStringList { u"--budget=17"_s } << 3;
        // Zero is a valid budget that this text cannot meet, so it gives 3 and not the 2 of an
        // unreadable number.
        QTest::newRow("zero") << text + QStringList { u"--budget"_s, u"0"_s } << 3;
        // With the third colour equal to the first, all four letters are the same green, and
        // merging leaves one code: nine characters for <#00FF00> and four letters make exactly 13.
        QTest::newRow("merging fits it") << QStringList { u"--text"_s, u"aaaa"_s, u"--color3=#00FF00"_s,
            u"--format=minimessage"_s, u"--merge"_s, u"--budget=13"_s }
                                         << 0;
        // The coloured "Hi" alone has 60 characters and would fit in 250. The text around it in
        // the document takes it over.
        QTest::newRow("the document counts whole")
            << QStringList { u"--text"_s, u"Hi"_s, u"--document"_s, u"--budget"_s, u"250"_s } << 3;
        QTest::newRow("not a number") << text + QStringList { u"--budget"_s, u"many"_s } << 2;
        QTest::newRow("negative") << text + QStringList { u"--budget"_s, u"-1"_s } << 2;
    }
    void budget()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run run = Export(arguments);
        QCOMPARE(run.ExitCode, exitCode);
        // Rows that fit must be silent on standard error and write something; the exact bytes are
        // left to the other tests.
        if (exitCode == 0) {
            QCOMPARE(run.Err, QByteArray());
            QVERIFY(!run.Out.isEmpty());
            return;
        }
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err.count('\n'), 1);
        QVERIFY(run.Err.startsWith("lumiweft-export: "));
        // Tells the two failures apart: exit code 3 means the result is over the budget, 2 that
        // the value given for it could not be used.
        QVERIFY2(run.Err.contains(exitCode == 3 ? "budget" : "--budget: invalid"), run.Err.constData());
    }
};

// Sets up an application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
