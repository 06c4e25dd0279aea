// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// lumiweft-export's blend space (--space), contrast check (--background, --min-contrast) and
// reading back (--decode, --json), run as a process.
#include "export/html_fragment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Starts the built lumiweft-export once per call and checks its exit code, standard output and
// standard error. Expected markup comes from Fragment, which calls the library in the test's own
// process, or from a second run of the tool. The tests share no state and can run in any order,
// but the environment must name the build folder. The exit codes they hold the tool to are 0 for
// success, 2 for refused options or input, and 3 for text below the contrast minimum, where the
// output is still written.
struct Run {
    // Also the value for a run that crashed, so it can never equal an expected code.
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

Run Export(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    // The arguments go over as a list with no shell between, so spaces, quotes, & and backslashes
    // in the test texts arrive unchanged.
    process.start(qEnvironmentVariable("LUMIWEFT_BUILD_DIR") + u"/cli/lumiweft-export"_s, arguments);
    process.write(input);
    // Marks the end of the input; a tool that reads to the end would otherwise wait until the
    // timeout.
    process.closeWriteChannel();
    process.waitForFinished(60'000);
    Run run;
    // exitCode() means something only after a normal exit.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

QByteArray Fragment(const QString &text, TColor c1, TColor c3, TBlendSpace space)
{
    // The fixed arguments cover options that space() leaves out, so wherever they affect the
    // markup they must agree with the tool's defaults.
    return BuildHtmlFragment(
        text, c1, 12632256, c3, 12632256, btTwoColor, u"Arial"_s, 10, false, false, false, false, space);
}

} // namespace

class TstCliColour : public QObject {
    Q_OBJECT

private slots:
    void space()
    {
        // Black and white read the same in either byte order, so 0 and 0xFFFFFF below match these
        // strings whichever way a TColor is laid out.
        const QStringList base { u"--text"_s, u"Hello"_s, u"--color1"_s, u"#000000"_s, u"--color3"_s,
            u"#FFFFFF"_s };
        const Run srgb = Export(base);
        QCOMPARE(srgb.ExitCode, 0);
        // Naming srgb must change nothing, which pins it as the default.
        QCOMPARE(Export(base + QStringList { u"--space"_s, u"srgb"_s }).Out, srgb.Out);
        QCOMPARE(srgb.Out, Fragment(u"Hello"_s, 0, 0xFFFFFF, TBlendSpace::Srgb));
        const Run oklab = Export(base + QStringList { u"--space=oklab"_s });
        QCOMPARE(oklab.ExitCode, 0);
        QCOMPARE(oklab.Out, Fragment(u"Hello"_s, 0, 0xFFFFFF, TBlendSpace::OkLab));
        // Checks the colour itself, not just agreement with the library. The third of five letters
        // lies at 2/4 = 0.5; lightness 0.5 cubed is 0.125 in linear light, which encodes to about
        // 99, hex 63. An sRGB blend would give about 127 here.
        QVERIFY(oklab.Out.contains("<FONT COLOR=\"#636363\">l</FONT>")); // L = 0.5 in the middle
        const Run bad = Export(base + QStringList { u"--space"_s, u"lab"_s });
        QCOMPARE(bad.ExitCode, 2);
        QVERIFY(bad.Out.isEmpty());
        QVERIFY(bad.Err.contains("--space: invalid space 'lab'"));
    }

    // Each row holds the arguments, the exit code and the whole of standard error, so a change to
    // a message's wording has to be made here too.
    void minContrast_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");

        const QStringList hello { u"--text"_s, u"Hello world"_s };
        // Default colours on black: lime (15.3:1) to blue (2.44:1); the blue end fails.
        QTest::newRow("no check without --min-contrast")
            << hello + QStringList { u"--background"_s, u"#FFFFFF"_s } << 0 << QByteArray();
        // Passes because the lowest ratio on the default black is 2.29:1, as the next row shows.
        QTest::newRow("everything passes a low minimum")
            << hello + QStringList { u"--min-contrast"_s, u"2"_s } << 0 << QByteArray();
        // Positions count from 1 and include the space, which is character 6. The lowest ratio is
        // under pure blue's 2.44:1 because character 10, about 26 green and 229 blue, is darker
        // than blue alone.
        QTest::newRow("the blue half fails AA on black")
            << hello + QStringList { u"--min-contrast"_s, u"4.5"_s } << 3
            << QByteArray("lumiweft-export: characters 6-11 below 4.5:1 against #000000 (lowest 2.29:1)\n");
        // On a light background the bright end fails instead: lime gives 1.05 / 0.765 = 1.37, and
        // the fifth character is the first dark enough to reach 3:1.
        QTest::newRow("on white the lime half fails large-text AA")
            << hello + QStringList { u"--background"_s, u"#FFFFFF"_s, u"--min-contrast"_s, u"3"_s } << 3
            << QByteArray("lumiweft-export: characters 1-4 below 3:1 against #FFFFFF (lowest 1.37:1)\n");
        // 16777215 is #FFFFFF in decimal, and the message shows it in hex. The grey comes to about
        // 4.478:1 and is reported as 4.47, cut and not rounded up; the black b passes at 21:1.
        QTest::newRow("one character")
            << QStringList { u"--text"_s, u"ab"_s, u"--color1"_s, u"#777777"_s, u"--color3"_s, u"#000000"_s,
                   u"--background"_s, u"16777215"_s, u"--min-contrast"_s, u"4.5"_s }
            << 3 << QByteArray("lumiweft-export: character 1 below 4.5:1 against #FFFFFF (lowest 4.47:1)\n");
        QTest::newRow("ratio too small") << hello + QStringList { u"--min-contrast"_s, u"0.5"_s } << 2
                                         << QByteArray("lumiweft-export: --min-contrast: invalid ratio '0.5' "
                                                       "(expected a number from 1 to 21)\n");
        QTest::newRow("ratio not a number")
            << hello + QStringList { u"--min-contrast"_s, u"AA"_s } << 2
            << QByteArray("lumiweft-export: --min-contrast: invalid ratio 'AA' "
                          "(expected a number from 1 to 21)\n");
        // The background is validated even though no --min-contrast asks for a check.
        QTest::newRow("bad background") << hello + QStringList { u"--background"_s, u"white"_s } << 2
                                        << QByteArray("lumiweft-export: --background: invalid colour 'white' "
                                                      "(expected #RRGGBB or a 32-bit signed number such as "
                                                      "65280)\n");
    }
    void minContrast()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        const Run run = Export(arguments);
        QCOMPARE(run.Err, err);
        QCOMPARE(run.ExitCode, exitCode);
        // The output is written whatever the check finds; refused options write nothing.
        QCOMPARE(run.Out.isEmpty(), exitCode == 2);
    }

    void runsFollowTheOkLabColours()
    {
        // Black to white on black: the dark start fails 4.5:1, for more characters with OKLab's
        // darker steps.
        const QStringList base { u"--text"_s, u"abcdefghi"_s, u"--color1"_s, u"#000000"_s, u"--color3"_s,
            u"#FFFFFF"_s, u"--min-contrast"_s, u"4.5"_s };
        const Run srgb = Export(base);
        const Run oklab = Export(base + QStringList { u"--space"_s, u"oklab"_s });
        QCOMPARE(srgb.ExitCode, 3);
        QCOMPARE(oklab.ExitCode, 3);
        QVERIFY2(srgb.Err.startsWith("lumiweft-export: characters 1-"), srgb.Err.constData());
        // The ranges differ by one character. At the fifth of nine, halfway, sRGB grey gives about
        // 5.3:1 and passes, while OKLab's #636363 gives 3.5:1 and fails, so the runs are 1-4 and
        // 1-5.
        QVERIFY(srgb.Err != oklab.Err);
        // Standard output is what it is without the check.
        QCOMPARE(srgb.Out, Export(base.mid(0, 6)).Out);
        // The failing characters form one run, reported on one line.
        QCOMPARE(srgb.Err.count('\n'), 1);
    }

    void decodeGivesBackTheTextOfEveryFormat()
    {
        // The second text mixes characters that markup reserves with an accent and an emoji made
        // of two code points each; the third looks like a colour code itself and holds a section
        // sign.
        const QStringList texts { u"Hi"_s, u"<a href=\"x\">&amp; [b]\\ \u00E9\u0301 \U0001F44D\U0001F3FD"_s,
            u"&#C0FFEE§"_s };
        const QStringList formats { u"font"_s, u"span"_s, u"accessible"_s, u"css"_s, u"bbcode"_s,
            u"minimessage"_s, u"mc-ampersand"_s, u"mc-section"_s, u"mc-json"_s, u"ansi"_s, u"ansi256"_s };
        // 11 formats, 3 texts and 2 option sets make 66 round trips of two processes each.
        for (const QString &format : formats)
            for (const QString &text : texts)
                for (const QStringList &extra :
                    { QStringList {}, QStringList { u"--merge"_s, u"--include-font"_s, u"--bold"_s } }) {
                    const Run encoded
                        = Export(QStringList { u"--text"_s, text, u"--format"_s, format } + extra);
                    QCOMPARE(encoded.ExitCode, 0);
                    // Piped on, with the line break that `echo` or a here-string would add.
                    const Run decoded = Export({ u"--decode"_s }, encoded.Out + "\n");
                    QCOMPARE(decoded.ExitCode, 0);
                    QString expected = text;
                    if (format == u"mc-section")
                        expected.replace(u'\u00A7', QChar(0xFFFD)); // the game cannot show a section sign
                    // The added line break must be gone: for a recognised format the decoder
                    // returns the text alone.
                    QCOMPARE(QString::fromUtf8(decoded.Out), expected);
                }
    }

    void decodeAsJson()
    {
        // Three characters under a three-colour blend sit at 0, 0.5 and 1, so each one carries an
        // end or middle colour exactly. The ends are not given and come from the defaults, lime
        // and blue.
        const Run encoded = Export({ u"--text"_s, u"Hi!"_s, u"--use-tag"_s, u"--blend"_s, u"three-color"_s,
            u"--color2"_s, u"#FF8000"_s });
        const Run json = Export({ u"--decode"_s, u"--json"_s }, encoded.Out);
        QCOMPARE(json.ExitCode, 0);
        QVERIFY(json.Out.endsWith('\n'));
        const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
        QCOMPARE(root.value(u"format"_s).toString(), u"font"_s);
        QCOMPARE(root.value(u"text"_s).toString(), u"Hi!"_s);
        const QJsonArray characters = root.value(u"characters"_s).toArray();
        QCOMPARE(characters.size(), 3);
        QCOMPARE(characters[0].toObject().value(u"text"_s).toString(), u"H"_s);
        QCOMPARE(characters[0].toObject().value(u"color"_s).toString(), u"#00FF00"_s);
        QCOMPARE(characters[1].toObject().value(u"color"_s).toString(), u"#FF8000"_s);
        QCOMPARE(characters[2].toObject().value(u"color"_s).toString(), u"#0000FF"_s);
        const QJsonObject record = root.value(u"record"_s).toObject();
        QCOMPARE(record.value(u"blend"_s).toInt(), 4); // found from the colours: TYPE says 0
        QCOMPARE(record.value(u"colors"_s).toArray().at(1).toString(), u"#FF8000"_s);

        // Anything else is plain text, written back as it came, line break and all.
        const Run plain = Export({ u"--decode"_s }, "just text\n");
        QCOMPARE(plain.Out, QByteArray("just text\n"));
        const QJsonObject other
            = QJsonDocument::fromJson(Export({ u"--decode"_s, u"--json"_s }, "x").Out).object();
        // A missing key would be undefined, not null, so this also requires the key to be written.
        QVERIFY(other.value(u"format"_s).isNull());
        QCOMPARE(other.value(u"characters"_s).toArray().size(), 0);

        // E9 opens a three-byte UTF-8 sequence that never continues, so the input is refused
        // instead of being decoded with a replacement character.
        const Run notUtf8 = Export({ u"--decode"_s }, "caf\xE9");
        QCOMPARE(notUtf8.ExitCode, 2);
        QVERIFY(notUtf8.Out.isEmpty());
        const Run lonely = Export({ u"--json"_s });
        QCOMPARE(lonely.ExitCode, 2);
        QCOMPARE(lonely.Err, QByteArray("lumiweft-export: --json goes with --decode\n"));
    }
};

QTEST_GUILESS_MAIN(TstCliColour)
#include "tst_cli_colour.moc"
