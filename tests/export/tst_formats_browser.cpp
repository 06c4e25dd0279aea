// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The HTML formats as a browser reads them: every case goes into one page, one headless Chromium
// loads it once, and a script on the page hands back, for each case, every text node with its
// computed colour and style, the visually hidden copy of accessible and the record's attributes.
// The colours must be those of the font output, character for character.
#include "format_cases.h"

#include "export/html_fragment.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace FormatCases;

namespace {

// The place of a case in the list is its identity: the same number becomes its data-case
// attribute, its entry in FResults and its data row. Description stays with it so that the
// expected values come from the very input the page was built from.
struct TBrowserCase {
    QString Name;
    TOutputFormat Format;
    TOutputDescription Description;
};

// Every HTML format with every case, plain, merged, and with the font wrapper and the record. The
// font format writes its text unescaped, so the case of HTML's own characters is left out of it.
QList<TBrowserCase> BrowserCases()
{
    QList<TBrowserCase> cases;
    for (const TFormatRow &row : OutputFormats()) {
        if (!row.Html)
            continue;
        for (const TCase &c : Cases()) {
            if (row.Format == TOutputFormat::Font && c.Text.contains(u'<'))
                continue;
            // Variant 0 is plain, 1 merges and 2 turns on the font wrapper, with the record added
            // below; merging and the wrapper are never combined here.
            for (int variant = 0; variant < 3; ++variant) {
                TOutputDescription d = Describe(c, variant == 1, variant == 2);
                d.Options.UseTag = variant == 2;
                const char *suffix = variant == 1 ? ", merged" : variant == 2 ? ", font and record" : "";
                cases.append({ QString::fromLatin1(row.Name) + u", "_s + QString::fromLatin1(c.Name)
                        + QString::fromLatin1(suffix),
                    row.Format, d });
            }
        }
    }
    return cases;
}

// Reads both rgb() and rgba(). The pattern stops after the third number, so alpha is ignored:
// "rgba(0, 0, 0, 0)" reads as black. Text that does not match gives a value with its top byte set,
// which no 24-bit colour equals, so a comparison with a real colour fails.
TColor ParseCssColor(const QString &css)
{
    const QRegularExpressionMatch m = QRegularExpression(u"^rgba?\\((\\d+), (\\d+), (\\d+)"_s).match(css);
    return m.hasMatch() ? MakeColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                        : 0xFFFFFFFFu;
}

// The spaces after the commas matter: the result is compared as text with the gradient as the
// browser writes it out.
QString Css(TColor c)
{
    return u"rgb(%1, %2, %3)"_s.arg(RedOf(c)).arg(GreenOf(c)).arg(BlueOf(c));
}

} // namespace

class TstFormatsBrowser : public QObject {
    Q_OBJECT

    QList<TBrowserCase> FCases;
    // Filled once by initTestCase, one object per case in the order of FCases; readBack only reads
    // it.
    QJsonArray FResults;

private slots:
    // One page, one browser start, for every case.
    void initTestCase()
    {
        // The variable wins over the search path. Set but empty, it stays empty and the check
        // below stops the run.
        const QString chromium
            = qEnvironmentVariable("LUMIWEFT_CHROMIUM", QStandardPaths::findExecutable(u"chromium"_s));
        QVERIFY2(!chromium.isEmpty(), "chromium is not installed (dev/setup installs it)");
        FCases = BrowserCases();
        QByteArray page
            = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>formats</title></head><body>";
        for (qsizetype k = 0; k < FCases.size(); ++k)
            page += "<div data-case=\"" + QByteArray::number(k) + "\">"
                + BuildOutput(FCases[k].Description, FCases[k].Format) + "</div>\n";
        QFile script(QFINDTESTDATA("read_formats.js"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        // The script goes after the last case because an inline script runs as soon as it is
        // parsed, and only the elements before it exist by then.
        page += "<script>" + script.readAll() + "</script></body></html>";

        // Holds the page and the browser profile, and is deleted when this function returns, so
        // the browser has to finish within it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(u"page.html"_s));
        // Comparing the written size catches a short write, and closing flushes the page to disk
        // before the browser opens it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
        file.close();
        // A profile of its own keeps this start from being handed to a browser already running for
        // the same user.
        QStringList arguments { u"--headless"_s, u"--disable-gpu"_s, u"--no-first-run"_s,
            u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
            u"--user-data-dir="_s + dir.filePath(u"profile"_s) };
        if (geteuid() == 0)
            arguments << u"--no-sandbox"_s; // Chromium refuses to start as root without it
        // The dumped document is the one left after the script ran, which is how a result stored
        // in an attribute gets back to the test.
        arguments << u"--dump-dom"_s << QUrl::fromLocalFile(file.fileName()).toString();
        QProcess browser;
        browser.start(chromium, arguments);
        QVERIFY2(browser.waitForFinished(120'000), "chromium did not finish");
        const QByteArray dom = browser.readAllStandardOutput();
        // Base64 has no quotes or other characters that HTML would escape, so the attribute can be
        // cut out whole, and Latin-1 is enough to read it.
        const QRegularExpressionMatch m
            = QRegularExpression(u"data-result=\"([A-Za-z0-9+/=]*)\""_s).match(QString::fromLatin1(dom));
        QVERIFY2(m.hasMatch(), browser.readAllStandardError().right(2000).constData());
        // Broken JSON yields an empty array, which the size check then reports.
        FResults = QJsonDocument::fromJson(QByteArray::fromBase64(m.captured(1).toLatin1())).array();
        QCOMPARE(FResults.size(), FCases.size());
    }

    void readBack_data()
    {
        QTest::addColumn<int>("index");
        // The list is built anew here, so BrowserCases must give the same order on each call for k
        // to pick the matching entries of FCases and FResults.
        for (int k = 0; k < BrowserCases().size(); ++k)
            QTest::newRow(BrowserCases()[k].Name.toUtf8().constData()) << k;
    }
    void readBack()
    {
        QFETCH(int, index);
        const TBrowserCase &c = FCases[index];
        const TOutputDescription &d = c.Description;
        const QJsonObject result = FResults[index].toObject();
        TDecoded decoded;
        for (const QJsonValue &value : result[u"runs"_s].toArray()) {
            const QJsonObject run = value.toObject();
            const QString text = run[u"text"_s].toString();
            // A computed weight is a number even where the markup says bold, hence the comparison
            // with 700.
            decoded.Append(text, ParseCssColor(run[u"color"_s].toString()), run[u"weight"_s] == u"700"_s,
                run[u"style"_s] == u"italic"_s);
            if (c.Format == TOutputFormat::Accessible)
                QVERIFY2(run[u"ariaHidden"_s].toBool(), "the coloured copy is hidden from screen readers");
            if (d.Options.IncludeFont && c.Format != TOutputFormat::Font)
                QVERIFY2(run[u"family"_s].toString().contains(u"Liberation Sans"_s),
                    qPrintable(run[u"family"_s].toString()));
            // The letters themselves are transparent and the gradient, clipped to their shape,
            // shows through. Three colours use stops 0, 1 and 2; every other blend uses 0 and 2
            // only, such as "linear-gradient(90deg, rgb(255, 0, 0), rgb(0, 0, 255))" for red and
            // blue.
            if (c.Format == TOutputFormat::Css) {
                QCOMPARE(run[u"fill"_s].toString(), u"rgba(0, 0, 0, 0)"_s);
                QCOMPARE(run[u"clip"_s].toString(), u"text"_s);
                const TColor *k = d.Options.Colors;
                const QString stops = d.Options.Blend == btThreeColor
                    ? Css(k[0]) + u", "_s + Css(k[1]) + u", "_s + Css(k[2])
                    : Css(k[0]) + u", "_s + Css(k[2]);
                QCOMPARE(run[u"image"_s].toString(), u"linear-gradient(90deg, "_s + stops + u")"_s);
            }
        }
        QCOMPARE(decoded.Text, d.Text);
        if (c.Format == TOutputFormat::Css) {
            // One element: the solid colour is Color 1, under the gradient.
            for (TColor color : decoded.Colors)
                QCOMPARE(color, d.Options.Colors[0]);
        } else {
            QString problem;
            const QList<TColor> colors = CharacterColors(decoded, &problem);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(colors, ExpectedColors(d));
        }
        // Stated as "no false entry" so that an empty text, which has no entries, passes.
        if (d.Options.IncludeFont) {
            QVERIFY(!decoded.Bold.contains(false));
            QVERIFY(!decoded.Italic.contains(false));
        }
        if (c.Format == TOutputFormat::Accessible) {
            QCOMPARE(result[u"hidden"_s].toString(), d.Text);
            const QJsonArray size = result[u"hiddenSize"_s].toArray();
            if (!d.Text.isEmpty())
                QVERIFY2(
                    size[0].toDouble() <= 1 && size[1].toDouble() <= 1, "the plain copy is visually hidden");
        }
        // The record holds the text, all four colours as "#c0,#c1,#c2,#c3" even when the blend
        // uses fewer, and the blend as its decimal enum value.
        if (d.Options.UseTag && c.Format != TOutputFormat::Font) {
            const QJsonArray record = result[u"record"_s].toArray();
            QCOMPARE(record[0].toString(), d.Text);
            const TColor *k = d.Options.Colors;
            QCOMPARE(record[1].toString(),
                (u"#"_s + QString::fromLatin1(ColorToHex(k[0])) + u",#"_s
                    + QString::fromLatin1(ColorToHex(k[1])) + u",#"_s + QString::fromLatin1(ColorToHex(k[2]))
                    + u",#"_s + QString::fromLatin1(ColorToHex(k[3]))));
            QCOMPARE(record[2].toString(), QString::number(d.Options.Blend));
        }
    }
};

QTEST_GUILESS_MAIN(TstFormatsBrowser)
#include "tst_formats_browser.moc"
