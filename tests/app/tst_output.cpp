// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The output format in the main window: the submenu and its options, what goes on the clipboard
// for each format, the live length readout that only a chosen format or the option brings up
// (the design layout stays as it is until then), the preview left alone, and the store.
#include "app/main_form.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "export/formats.h"
#include "export/html_fragment.h"
#include "settings/regini.h"
#include "shell_support.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage PreviewOnScreen()
{
    const QImage window
        = fmMain->screen()->grabWindow(fmMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(QRect(fmMain->Preview->mapTo(fmMain, QPoint(0, 0)), fmMain->Preview->size()));
}

QAction *FormatItem(const char *name)
{
    return fmMain->OutputFormat1->findChild<QAction *>(QLatin1String(name));
}

const QMimeData *Copy()
{
    fmMain->PutCodeOnClipboard();
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

bool ReadoutShown()
{
    return fmMain->StatusBar1 && fmMain->StatusBar1->isVisible();
}

void Save()
{
    fmMain->FConfirmationsOff = true;
    fmMain->SaveSettings();
    fmMain->FConfirmationsOff = false;
}

void Restart()
{
    DestroyForms();
    CreateForms();
    fmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(fmMain));
}

void BackToDefaults()
{
    FormatItem("font")->trigger();
    if (fmMain->FMergeNeighbours)
        fmMain->MergeEqualNeighbours1->trigger();
    if (fmMain->FShowOutputLength)
        fmMain->ShowOutputLength1->trigger();
    fmMain->FIncludeFont = false;
}

} // namespace

class TestOutput : public QObject {
    Q_OBJECT

private slots:
    // Every run starts from a first start: no store left by an earlier run.
    void initTestCase()
    {
        QFile::remove(TRegIniFile::DefaultFileName());
        Restart();
    }
    void init() { QVERIFY(shell::MainWindowReady()); }
    void cleanup() { BackToDefaults(); }

    // At default settings: font, no merging, no readout, and no status bar at all.
    void defaultsKeepTheDesign()
    {
        QCOMPARE(fmMain->FOutputFormat, TOutputFormat::Font);
        QVERIFY(!fmMain->FMergeNeighbours && !fmMain->FShowOutputLength);
        QCOMPARE(fmMain->StatusBar1, nullptr);
        QCOMPARE(fmMain->findChild<QStatusBar *>(), nullptr);
        QVERIFY(FormatItem("font")->isChecked());
        QCOMPARE(fmMain->OutputFormat1->actions().size(), static_cast<qsizetype>(OutputFormats().size()));
        for (QAction *item : fmMain->OutputFormat1->actions()) {
            QVERIFY(item->isCheckable());
            QVERIFY(item->actionGroup() && item->actionGroup()->isExclusive());
        }
        QVERIFY(fmMain->MergeEqualNeighbours1->isCheckable() && !fmMain->MergeEqualNeighbours1->isChecked());
        QCOMPARE(fmMain->MergeEqualNeighbours1->text(), u"Merge Equal Neighbours"_s);
    }

    // HTML formats go on as plain text, "HTML Format" and text/html; the others as plain text
    // alone. Each is exactly the format's output for the window's state.
    void clipboardByFormat_data()
    {
        QTest::addColumn<QString>("format");
        for (const TFormatRow &row : OutputFormats())
            QTest::newRow(row.Name.data()) << QString::fromLatin1(row.Name);
    }
    void clipboardByFormat()
    {
        QFETCH(QString, format);
        fmMain->edMain->setText(u"Grüße <&> [b]"_s);
        QAction *item = FormatItem(format.toLatin1().constData());
        QVERIFY(item);
        item->trigger();
        const TFormatRow &row = *FindOutputFormat(format.toStdString());
        QCOMPARE(fmMain->FOutputFormat, row.Format);
        QVERIFY(item->isChecked());
        const QByteArray expected = BuildOutput(fmMain->DescribeCurrentOutput(), row.Format);
        const QMimeData *mime = Copy();
        QVERIFY(mime);
        QCOMPARE(mime->data(u"text/plain"_s), expected);
        QStringList formats = mime->formats();
        formats.sort();
        if (row.Html) {
            QCOMPARE(formats, (QStringList { u"HTML Format"_s, u"text/html"_s, u"text/plain"_s }));
            QCOMPARE(mime->data(u"text/html"_s), "<meta charset=\"utf-8\">" + expected);
        } else {
            QCOMPARE(formats, QStringList { u"text/plain"_s });
        }
        if (row.Format == TOutputFormat::Font) {
            const QFont &font = fmMain->Font();
            QCOMPARE(expected,
                BuildHtmlFragment(fmMain->edMain->text(), fmMain->FColor1, fmMain->FColor2, fmMain->FColor3,
                    fmMain->FColor4, fmMain->FBlendType, font.family(), font.pointSize(), font.bold(),
                    font.italic(), fmMain->FIncludeFont, fmMain->FUseTag));
        }
    }

    // The readout comes with a format other than font, or with the option, and follows every
    // change at once: text, merging, the font option.
    void readoutFollowsTheState()
    {
        fmMain->edMain->setText(u"aa  bb"_s);
        fmMain->FColor1 = fmMain->FColor3 = 0x123456;
        fmMain->edMainChange();
        QVERIFY(!ReadoutShown());
        fmMain->ShowOutputLength1->trigger();
        QVERIFY(ReadoutShown());
        const auto expected = [](TOutputFormat format) {
            const TOutputLength length = MeasureOutput(fmMain->DescribeCurrentOutput(), format);
            return u"%1: %2 characters, %3 bytes"_s.arg(QString::fromLatin1(FormatRow(format).Name))
                .arg(length.CodePoints)
                .arg(length.Bytes);
        };
        QCOMPARE(fmMain->OutputLength1->text(), expected(TOutputFormat::Font));
        QCOMPARE(fmMain->OutputLength1->text(), u"font: 180 characters, 180 bytes"_s);
        fmMain->ShowOutputLength1->trigger();
        QVERIFY(!ReadoutShown());

        FormatItem("minimessage")->trigger();
        QVERIFY(ReadoutShown());
        QCOMPARE(fmMain->OutputLength1->text(), u"minimessage: 60 characters, 60 bytes"_s);
        fmMain->MergeEqualNeighbours1->trigger();
        QCOMPARE(fmMain->OutputLength1->text(), u"minimessage: 15 characters, 15 bytes"_s);
        fmMain->edMain->setText(u"aa  bé"_s); // typing updates it
        QCOMPARE(fmMain->OutputLength1->text(), u"minimessage: 15 characters, 16 bytes"_s);
        QFont font = fmMain->Font();
        font.setBold(true);
        fmMain->SetFont(font);
        QCOMPARE(fmMain->OutputLength1->text(), u"minimessage: 15 characters, 16 bytes"_s);
        fmMain->Includefontsettings1->trigger(); // <b> in front
        QCOMPARE(fmMain->OutputLength1->text(), u"minimessage: 18 characters, 19 bytes"_s);
        QCOMPARE(fmMain->OutputLength1->text(), expected(TOutputFormat::MiniMessage));
        fmMain->Includefontsettings1->trigger();
        font.setBold(false);
        fmMain->SetFont(font);
        FormatItem("font")->trigger();
        QVERIFY(!ReadoutShown());
    }

    // The format changes what is copied, never the picture.
    void previewIsUnchanged()
    {
        fmMain->edMain->setText(u"Lumiweft  preview"_s);
        fmMain->ShowOutputLength1->trigger(); // the status bar is up before the first picture
        const QImage before = PreviewOnScreen();
        FormatItem("ansi256")->trigger();
        fmMain->MergeEqualNeighbours1->trigger();
        fmMain->edMainChange();
        QCOMPARE(PreviewOnScreen(), before);
    }

    // Stored only when not at their defaults, back at the next start; an unknown name is font.
    void storeRoundTrip()
    {
        FormatItem("mc-json")->trigger();
        fmMain->MergeEqualNeighbours1->trigger();
        Save();
        TRegIniFile store(TRegIniFile::DefaultFileName());
        QCOMPARE(store.ReadString(u"SETTINGS"_s, u"OUTPUTFORMAT"_s, {}), u"mc-json"_s);
        QCOMPARE(store.ReadString(u"SETTINGS"_s, u"MERGE"_s, {}), u"1"_s);
        Restart();
        QCOMPARE(fmMain->FOutputFormat, TOutputFormat::McJson);
        QVERIFY(fmMain->FMergeNeighbours);
        QVERIFY(FormatItem("mc-json")->isChecked());
        QVERIFY(fmMain->MergeEqualNeighbours1->isChecked());
        QVERIFY(ReadoutShown());

        BackToDefaults();
        Save();
        {
            QSettings ini(TRegIniFile::DefaultFileName(), QSettings::IniFormat);
            ini.beginGroup(u"SETTINGS"_s);
            QCOMPARE(ini.childKeys().size(), 20);
            ini.setValue(u"OUTPUTFORMAT"_s, u"html5"_s);
        }
        Restart();
        QCOMPARE(fmMain->FOutputFormat, TOutputFormat::Font);
        QVERIFY(!ReadoutShown());
    }
};

int main(int argc, char **argv)
{
    return shell::RunWithForms<TestOutput>(argc, argv);
}
#include "tst_output.moc"
