// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// ansi and ansi256 as a terminal reads them: every case is printed, one to a line, into a pane of
// one private tmux server, and `capture-pane -e` gives back what the terminal made of it, with
// its own escape sequences for the colours and styles of every cell.
#include "format_cases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace FormatCases;

namespace {

struct TTerminalCase {
    QString Name;
    TOutputFormat Format;
    TOutputDescription Description;
    QString Shown; // the text the terminal must show
};

QList<TTerminalCase> TerminalCases()
{
    QList<TTerminalCase> cases;
    for (TOutputFormat format : { TOutputFormat::Ansi, TOutputFormat::Ansi256 }) {
        const QString name = QString::fromLatin1(FormatRow(format).Name);
        QList<TCase> all = Cases();
        // Controls in the text must reach the terminal as U+FFFD, never as controls.
        all.append({ "controls", u"a\x1b[31mb\x07c\u009b0m\x7f"_s, btTwoColor });
        for (const TCase &c : all) {
            for (int variant = 0; variant < 3; ++variant) {
                const TOutputDescription d = Describe(c, variant == 1, variant == 2);
                QString shown = c.Text;
                for (QChar &ch : shown)
                    if (ch < u' ' || ch == u'\x7f' || (ch >= u'\x80' && ch < u'\xa0'))
                        ch = u'\uFFFD';
                const char *suffix = variant == 1 ? ", merged" : variant == 2 ? ", bold italic" : "";
                cases.append({ name + u", "_s + QString::fromLatin1(c.Name) + QString::fromLatin1(suffix),
                    format, d, shown });
            }
        }
    }
    return cases;
}

// The captured lines: per line the text and, per UTF-16 unit, the foreground colour (the 24-bit
// value, or the palette index in the low byte with 0x01000000 set), bold and italic. tmux writes
// only the changes from one cell to the next, also from the end of one line to the next.
QList<TDecoded> ReadCapturedLines(const QString &line)
{
    QList<TDecoded> lines(1);
    TColor color = 0xFF000000; // the terminal's default
    bool bold = false, italic = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        TDecoded &decoded = lines.back();
        if (line[i] == u'\n') {
            lines.append(TDecoded());
            continue;
        }
        if (line[i] != u'\x1b') {
            decoded.Append(line.mid(i, 1), color, bold, italic);
            continue;
        }
        const qsizetype end = line.indexOf(u'm', i);
        if (i + 1 >= line.size() || line[i + 1] != u'[' || end < 0) {
            decoded.Error = u"an escape that is not SGR at %1"_s.arg(i);
            return lines;
        }
        const QStringList parameters = line.mid(i + 2, end - i - 2).split(u';');
        for (qsizetype p = 0; p < parameters.size(); ++p) {
            const int value = parameters[p].isEmpty() ? 0 : parameters[p].toInt();
            if (value == 0) {
                color = 0xFF000000;
                bold = italic = false;
            } else if (value == 1) {
                bold = true;
            } else if (value == 3) {
                italic = true;
            } else if (value == 22) {
                bold = false;
            } else if (value == 23) {
                italic = false;
            } else if (value == 39) {
                color = 0xFF000000;
            } else if (value == 38 && parameters.value(p + 1) == u"2"_s) {
                color = MakeColor(parameters.value(p + 2).toInt(), parameters.value(p + 3).toInt(),
                    parameters.value(p + 4).toInt());
                p += 4;
            } else if (value == 38 && parameters.value(p + 1) == u"5"_s) {
                color = 0x01000000u | static_cast<TColor>(parameters.value(p + 2).toInt());
                p += 2;
            }
        }
        i = end;
    }
    return lines;
}

} // namespace

class TstFormatsTerminal : public QObject {
    Q_OBJECT

    QList<TTerminalCase> FCases;
    QList<TDecoded> FLines;
    QTemporaryDir FDir;
    QString FTmux;

    QByteArray Tmux(const QStringList &arguments)
    {
        QProcess tmux;
        tmux.start(
            FTmux, QStringList { u"-S"_s, FDir.filePath(u"socket"_s), u"-f"_s, u"/dev/null"_s } + arguments);
        tmux.waitForFinished(30'000);
        return tmux.readAllStandardOutput();
    }

private slots:
    void initTestCase()
    {
        FTmux = QStandardPaths::findExecutable(u"tmux"_s);
        QVERIFY2(!FTmux.isEmpty(), "tmux is not installed (dev/setup installs it)");
        QVERIFY(FDir.isValid());
        FCases = TerminalCases();
        QByteArray lines;
        for (const TTerminalCase &c : FCases)
            lines += BuildOutput(c.Description, c.Format) + "\r\n";
        lines += "END-OF-CASES";
        QFile file(FDir.filePath(u"cases"_s));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size());
        file.close();

        // A pane wide and high enough for every case on a line of its own, in a UTF-8 locale.
        const QString height = QString::number(FCases.size() + 5);
        Tmux({ u"new-session"_s, u"-d"_s, u"-x"_s, u"200"_s, u"-y"_s, height, u"-e"_s, u"LANG=C.UTF-8"_s,
            u"-e"_s, u"LC_ALL=C.UTF-8"_s,
            u"stty raw -echo; cat '"_s + file.fileName() + u"'; exec sleep 600"_s });
        Tmux({ u"set-option"_s, u"-g"_s, u"history-limit"_s, u"0"_s });
        QElapsedTimer waited;
        waited.start();
        QByteArray captured;
        while (waited.elapsed() < 20'000) {
            captured = Tmux({ u"capture-pane"_s, u"-p"_s, u"-e"_s, u"-N"_s, u"-t"_s, u"0"_s });
            if (captured.contains("END-OF-CASES"))
                break;
            QTest::qWait(100);
        }
        QVERIFY2(captured.contains("END-OF-CASES"), captured.constData());
        FLines = ReadCapturedLines(QString::fromUtf8(captured));
        QVERIFY(FLines.size() > FCases.size());
    }

    void cleanupTestCase()
    {
        if (!FTmux.isEmpty())
            Tmux({ u"kill-server"_s });
    }

    void readBack_data()
    {
        QTest::addColumn<int>("index");
        const QList<TTerminalCase> cases = TerminalCases();
        for (int k = 0; k < cases.size(); ++k)
            QTest::newRow(cases[k].Name.toUtf8().constData()) << k;
    }
    void readBack()
    {
        QFETCH(int, index);
        const TTerminalCase &c = FCases[index];
        TDecoded decoded = FLines[index];
        QVERIFY2(decoded.Error.isEmpty(), qPrintable(decoded.Error));
        // The terminal pads nothing but may end a line with spaces it keeps: the case's own
        // trailing spaces are coloured, padding is not.
        while (
            !decoded.Text.isEmpty() && decoded.Text.back() == u' ' && decoded.Colors.back() == 0xFF000000) {
            decoded.Text.chop(1);
            decoded.Colors.removeLast();
            decoded.Bold.removeLast();
            decoded.Italic.removeLast();
        }
        QCOMPARE(decoded.Text, c.Shown);
        QString problem;
        const QList<TColor> colors = CharacterColors(decoded, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QList<TColor> expected = ExpectedColors(c.Description);
        if (c.Format == TOutputFormat::Ansi256)
            for (TColor &color : expected)
                color = 0x01000000u | static_cast<TColor>(NearestXterm256(color));
        QCOMPARE(colors, expected);
        const bool styled = c.Description.Options.IncludeFont;
        QCOMPARE(decoded.Bold.contains(!styled), false);
        QCOMPARE(decoded.Italic.contains(!styled), false);
    }
};

QTEST_GUILESS_MAIN(TstFormatsTerminal)
#include "tst_formats_terminal.moc"
