// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Loading and saving the settings through the main window, the confirmation dialog and the
// colour schemes, headless. Each case starts the forms afresh on a store it prepares.
#include "app/application.h"
#include "app/dialog.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "settings/regini.h"
#include "settings/settings_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <span>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Never the real user's settings, even when the test is run by hand.
const bool PrivateConfig = [] {
    // This runs during static initialisation, before main() and before the application object
    // exists, so code that looks up the settings folder later finds the variable set. A value
    // given from outside is kept. The directory is static because it has to last until the process
    // ends, when it is deleted.
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        static QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    }
    return true;
}();

// One message box as the hook from initTestCase receives it. Cases read the icon, caption and text
// here in place of a box on the screen.
struct TBox {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
};

QString StoreName()
{
    return TRegIniFile::DefaultFileName();
}

// A file that cannot be opened gives the same empty result as an empty file. Comparing bytes
// before and after therefore says something only where the store is known to exist.
QByteArray ReadBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder too, since a case may run before anything else has made it. The file is
// closed when the function returns, so the bytes are on disk before Start() loads them. A failed
// QVERIFY leaves this helper only, not the calling test.
void WriteStore(const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(StoreName()).absolutePath());
    QFile file(StoreName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Splits at the first slash: "SETTINGS/TEXT" reads key TEXT in section SETTINGS. The store is
// opened anew for each call, so the answer comes from what was saved and not from the form. The
// fallback text tells an absent key from one stored empty.
QString Stored(const QString &key)
{
    const TRegIniFile store(StoreName());
    const qsizetype slash = key.indexOf(u'/');
    return store.ReadString(key.left(slash), key.mid(slash + 1), u"<missing>"_s);
}

// Answers fmDialog if it comes up while it lives: ticks the box if asked, then presses OK or
// Cancel; keeps what the person would have seen->
class TDialogAnswer {
public:
    // SaveSettings does not return while the dialog is up, so the answer has to come from a timer
    // that fires inside the dialog's event loop. Create the object before the call that may open
    // the dialog. The connection belongs to FTimer, so destroying the object also ends it and the
    // lambda cannot outlive its captured pointer.
    TDialogAnswer(bool tick, bool ok)
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this, tick, ok] {
            if (!fmDialog || !fmDialog->isVisible())
                return;
            // Stopped before anything else so that one object gives one answer, even if the click
            // below runs events of its own.
            FTimer.stop();
            Shown = true;
            Caption = fmDialog->windowTitle();
            Text = fmDialog->txMainText->text();
            // The box's state is read before it is ticked and before the click closes the dialog,
            // so Ticked tells how the dialog opened, not how this object left it.
            Ticked = fmDialog->cbNoShow->isChecked();
            TextArea = fmDialog->txMainText->geometry();
            // The height that the text needs at the label's present width.
            // confirmationTextIsShownWhole compares it with the height the label has.
            TextNeeded = fmDialog->txMainText->heightForWidth(TextArea.width());
            if (tick)
                fmDialog->cbNoShow->setChecked(true);
            QTest::mouseClick(ok ? fmDialog->btnOK : fmDialog->btnCancel, Qt::LeftButton);
        });
        FTimer.start();
    }

    bool Shown = false;
    QString Caption;
    QString Text;
    // Starts as true so that a check for a cleared box cannot pass when no dialog came up.
    bool Ticked = true;
    QRect TextArea;
    int TextNeeded = 0;

private:
    QTimer FTimer;
};

QStringList ListItems()
{
    QStringList items;
    for (int i = 0; i < fmMain->ComboBox1->count(); ++i)
        items << fmMain->ComboBox1->itemText(i);
    return items;
}

// A property of the loaded form, by the name of the stored value that fills it.
QString Loaded(const QString &value)
{
    const TfmMain &f = *fmMain;
    if (value == u"TEXT")
        return f.edMain->text();
    // Gives the form's field and the colour on its swatch together, so a load that fills one and
    // forgets the other shows up. For a stored 0xFF the text is "255/255".
    if (value == u"COLOR1")
        return QString::number(f.FColor1) + u'/' + QString::number(f.Shape1->BrushColor());
    if (value == u"COLORB")
        return QString::number(f.FBackground) + u'/' + QString::number(f.Color());
    if (value == u"LINK")
        return QString::number(f.FBlendType);
    if (value == u"NOSHOW")
        return QString::number(f.FConfirmationsOff);
    if (value == u"TOOLTIPS")
        return QString::number(f.ShowHint());
    if (value == u"FONTNAME")
        return f.Font().family();
    if (value == u"FONTSIZE")
        return QString::number(f.Font().pointSize());
    // Two digits, bold first: "11" is bold and italic, "10" is bold alone.
    if (value == u"FONTSTYLE")
        return QString::number(f.Font().bold()) + QString::number(f.Font().italic());
    if (value == u"PLACE")
        return QStringLiteral("%1,%2 %3x%4").arg(f.Left()).arg(f.Top()).arg(f.Width()).arg(f.Height());
    // An unknown name gives a text that no data row expects, so a mistyped row fails instead of
    // passing unnoticed.
    return u"?"_s;
}

} // namespace

// Each case brings the forms up with Start() after it has prepared the store, and cleanup() takes
// them down. FBoxes gathers the message boxes since the last Start(). Cases call the form's
// handlers directly where a click would add nothing to what is tested.
class TestSettings : public QObject {
    Q_OBJECT

    QList<TBox> FBoxes;

    void Start()
    {
        // Cleared before the forms are created, because loading a damaged store reports its box
        // during the start and the case wants to see it.
        FBoxes.clear();
        CreateForms();
        fmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fmMain));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void Stop()
    {
        DestroyForms();
        QCoreApplication::processEvents();
    }
    // Saves nothing in between, so whatever the new forms show can only come from the store or
    // from the defaults. A case that wants its changes back calls SaveNow() first.
    void Restart()
    {
        Stop();
        Start();
    }
    // Saves at once, as with confirmations off (the flag is put back afterwards).
    void SaveNow()
    {
        // The flag is on while SaveSettings runs, so a NOSHOW value found in the store after this
        // says nothing about the setting the case had before.
        const bool off = fmMain->FConfirmationsOff;
        fmMain->FConfirmationsOff = true;
        fmMain->SaveSettings();
        fmMain->FConfirmationsOff = off;
    }
    void AddScheme(const QString &name, TColor color, TBlendType blendType)
    {
        // A scheme takes its name from the text box, and its colours and blend type from the
        // form's fields, so adding one overwrites all of these. One colour is used four times to
        // keep the expected values short.
        fmMain->edMain->setText(name);
        fmMain->FColor1 = fmMain->FColor2 = fmMain->FColor3 = fmMain->FColor4 = color;
        fmMain->FBlendType = blendType;
        fmMain->ToolbarButton972Click();
    }
    void Choose(int index)
    {
        fmMain->ComboBox1->setCurrentIndex(index);
        // Setting the index from the program does not count as the user's choice in QComboBox, so
        // the handler is called by hand to apply the scheme.
        fmMain->ComboBox1Change();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(PrivateConfig);
        // With the hook in place a message is recorded and the code goes on at once. A real modal
        // box would wait for an answer that nobody gives in a headless run.
        SetMessageBoxHook([this](QMessageBox::Icon icon, const QString &caption, const QString &text) {
            FBoxes.append({ icon, caption, text });
        });
    }
    void init() { QFile::remove(StoreName()); }
    void cleanup()
    {
        if (fmMain)
            Stop();
        // Comes before the deletions, because files cannot be removed from a read-only folder. It
        // matters when a failed check has left failedSaveKeepsEverything before its own last line.
        QFile::setPermissions(QFileInfo(StoreName()).absolutePath(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Clears the folder that failedSaveKeepsEverything puts in the store's place. With an
        // ordinary file there it does nothing, and init() removes the file.
        QDir(StoreName()).removeRecursively();
        const QDir folder = QFileInfo(StoreName()).absoluteDir();
        // The copies set aside are removed too, since unreadableStoreOpensWithDefaults counts them
        // and expects exactly one.
        for (const QString &file : folder.entryList({ u"*.unreadable-*"_s }, QDir::Files))
            QFile::remove(folder.filePath(file));
    }

    void firstStartTakesEveryDefault()
    {
        QVERIFY(!QFileInfo::exists(StoreName()));
        Start();
        QVERIFY(QFileInfo(StoreName()).isFile()); // the key exists after the first start
        const TfmMain &f = *fmMain;
        QCOMPARE(f.edMain->text(), u"Welcome to the Lumiweft."_s);
        // Red is the lowest byte of a TColor: 65280 is 255 * 256, full green, and 16711680 is 255
        // * 65536, full blue.
        QCOMPARE(f.Shape1->BrushColor(), TColor(65280));
        QCOMPARE(f.Shape2->BrushColor(), TColor(12632256));
        QCOMPARE(f.Shape3->BrushColor(), TColor(16711680));
        QCOMPARE(f.Shape4->BrushColor(), TColor(12632256));
        QCOMPARE(f.FBackground, TColor(0));
        QCOMPARE(f.Color(), TColor(0));
        QCOMPARE(f.FBlendType, btTwoColor);
        QVERIFY(!f.ShowHint());
        QVERIFY(!f.FConfirmationsOff && !f.FSaveOnExit && !f.FIncludeFont && !f.FUseTag && !f.FClosing);
        QCOMPARE(Loaded(u"PLACE"_s), u"206,213 512x152"_s);
        QCOMPARE(f.Font().family(), u"Arial"_s);
        QCOMPARE(f.Font().pointSize(), 10);
        QCOMPARE(f.FFontDialogFont.pointSize(), 10);
        QCOMPARE(f.ComboBox1->count(), 0);
        QCOMPARE(f.ComboBox1->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), f.edMain);
        QVERIFY(FBoxes.isEmpty());
    }

    void storedValuesLoad_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("COLOR1 0xFF is red")
            << QByteArray("[SETTINGS]\nCOLOR1=0xFF\n") << u"COLOR1"_s << u"255/255"_s;
        QTest::newRow("COLOR1 $FF is red")
            << QByteArray("[SETTINGS]\nCOLOR1=$FF\n") << u"COLOR1"_s << u"255/255"_s;
        // The number is not read as far as it goes: 12abc does not become 12, the whole value
        // gives way to the default.
        QTest::newRow("COLOR1 12abc is the default")
            << QByteArray("[SETTINGS]\nCOLOR1=12abc\n") << u"COLOR1"_s << u"65280/65280"_s;
        QTest::newRow("COLOR1 empty is the default")
            << QByteArray("[SETTINGS]\nCOLOR1=\n") << u"COLOR1"_s << u"65280/65280"_s;
        QTest::newRow("COLORB sets the form colour")
            << QByteArray("[SETTINGS]\nCOLORB=16777215\n") << u"COLORB"_s << u"16777215/16777215"_s;
        // A key that is present but empty counts as stored, so the welcome text must not come back
        // for someone who saved an empty box.
        QTest::newRow("present empty TEXT") << QByteArray("[SETTINGS]\nTEXT=\n") << u"TEXT"_s << QString();
        // The quotes are needed: in Qt's ini format an unquoted comma would split the value into a
        // list. The COLOR1 line in unreadableStoreOpensWithDefaults shows that case.
        QTest::newRow("TEXT with commas, quoted")
            << QByteArray("[SETTINGS]\nTEXT=\"a, b\"\n") << u"TEXT"_s << u"a, b"_s;
        QTest::newRow("NOSHOW 2 is on") << QByteArray("[SETTINGS]\nNOSHOW=2\n") << u"NOSHOW"_s << u"1"_s;
        QTest::newRow("TOOLTIPS on") << QByteArray("[SETTINGS]\nTOOLTIPS=1\n") << u"TOOLTIPS"_s << u"1"_s;
        // The loader does not force the value into 0 to 4, and the preview tests step on from such
        // values in the same way.
        QTest::newRow("LINK out of range is kept")
            << QByteArray("[SETTINGS]\nLINK=9\n") << u"LINK"_s << u"9"_s;
        QTest::newRow("empty FONTNAME leaves Arial")
            << QByteArray("[SETTINGS]\nFONTNAME=\n") << u"FONTNAME"_s << u"Arial"_s;
        // 26 capitals and the five letters a to e make 31; the rest of the name is dropped.
        QTest::newRow("FONTNAME keeps 31 characters")
            << QByteArray("[SETTINGS]\nFONTNAME=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\n") << u"FONTNAME"_s
            << u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"_s;
        // The cut counts a letter with its combining mark as one character. 30 letters and the
        // marked e make 31, though the result holds 32 UTF-16 units; a cut by units would lose the
        // accent.
        QTest::newRow("FONTNAME cut after a letter with its mark")
            << (QByteArray("[SETTINGS]\nFONTNAME=") + QByteArray(30, 'A') + "e\xCC\x81xyz\n") << u"FONTNAME"_s
            << QString(30, u'A') + u"e\u0301"_s;
        // The emoji takes two UTF-16 units. A cut after 31 units would leave half a surrogate
        // pair, so it must count as one character and stay whole.
        QTest::newRow("FONTNAME cut after an emoji")
            << (QByteArray("[SETTINGS]\nFONTNAME=") + QByteArray(30, 'A') + "\xF0\x9F\x98\x80xyz\n")
            << u"FONTNAME"_s << QString(30, u'A') + u"\U0001F600"_s;
        QTest::newRow("FONTSIZE") << QByteArray("[SETTINGS]\nFONTSIZE=22\n") << u"FONTSIZE"_s << u"22"_s;
        QTest::newRow("FONTSIZE zero keeps the size")
            << QByteArray("[SETTINGS]\nFONTSIZE=0\n") << u"FONTSIZE"_s << u"10"_s;
        QTest::newRow("bold and italic")
            << QByteArray("[SETTINGS]\nFONTBOLD=1\nFONTITAL=1\n") << u"FONTSTYLE"_s << u"11"_s;
        // Numbers may be given in hex with a dollar sign here as well: $30 is 48.
        QTest::newRow("placement") << QByteArray("[SETTINGS]\nLEFT=40\nTOP=$30\nWIDTH=700\nHEIGHT=300\n")
                                   << u"PLACE"_s << u"40,48 700x300"_s;
    }

    void extremePlacementNeverOverflows_data()
    {
        // Whatever is stored, placing the window adds no place and size past the integer range
        // (the sanitizer build stops at any such sum), and a save stores the place it has.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("largest LEFT and TOP")
            << QByteArray("[SETTINGS]\nLEFT=2147483647\nTOP=2147483647\n") << u"32767,32767"_s;
        QTest::newRow("smallest LEFT and TOP")
            << QByteArray("[SETTINGS]\nLEFT=-2147483648\nTOP=-2147483648\n") << u"-32768,-32768"_s;
        // $80000000 does not fit a signed 32-bit integer and is read as -2147483648, which then
        // ends at the lower edge, -32768. 0x7FFFFFFF is 2147483647 and ends at 32767.
        QTest::newRow("hex wrapping to the smallest")
            << QByteArray("[SETTINGS]\nLEFT=$80000000\nTOP=0x7FFFFFFF\n") << u"-32768,32767"_s;
        QTest::newRow("extreme sizes at an extreme place") << QByteArray(
            "[SETTINGS]\nLEFT=2147483647\nTOP=-2147483648\nWIDTH=2147483647\nHEIGHT=-2147483648\n")
                                                           << u"32767,-32768"_s;
    }
    void extremePlacementNeverOverflows()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        WriteStore(ini);
        Start();
        // At the window system's edge of the range (the platform may move the window a pixel
        // or two further in).
        const QStringList edge = expected.split(u',');
        const QString place = QStringLiteral("%1,%2").arg(fmMain->Left()).arg(fmMain->Top());
        QVERIFY2(qAbs(fmMain->Left() - edge[0].toInt()) <= 8 && qAbs(fmMain->Top() - edge[1].toInt()) <= 8,
            qPrintable(place));
        // The size of the first start, 512x152, is also the least the window may have, so a stored
        // height of -2147483648 must come out as at least 152.
        QVERIFY(fmMain->Width() >= 512 && fmMain->Height() >= 152);
        SaveNow();
        // The store must now hold the place the window really has, not the extreme number it was
        // loaded from, so the next start begins from a value in range.
        QCOMPARE(Stored(u"SETTINGS/LEFT"_s), QString::number(fmMain->Left()));
        QCOMPARE(Stored(u"SETTINGS/TOP"_s), QString::number(fmMain->Top()));
        QCOMPARE(Stored(u"SETTINGS/WIDTH"_s), QString::number(fmMain->Width()));
    }
    void storedValuesLoad()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        WriteStore(ini);
        Start();
        QCOMPARE(Loaded(value), expected);
        // A value that is merely no number falls back to its default without a message. Only a
        // store that cannot be read properly brings up a box, as in
        // unreadableStoreOpensWithDefaults.
        QVERIFY(FBoxes.isEmpty());
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
    }

    void longTextIsKeptWhole()
    {
        const QString text = QString(1000000, u'a') + u"end"_s;
        TRegIniFile store(StoreName());
        store.WriteString(SettingsSection, u"TEXT"_s, text);
        // The text goes through the store's own class, which takes care of the quoting, and has to
        // be committed before Start() reads the file.
        store.Commit();
        Start();
        QCOMPARE(fmMain->edMain->text().size(), text.size());
        SaveNow();
        QCOMPARE(Stored(u"SETTINGS/TEXT"_s).size(), text.size());
    }

    void confirmation()
    {
        Start();
        fmMain->edMain->setText(u"first"_s);
        // The start has already created the store, so these bytes are a real file and a write on
        // Cancel would show as a difference.
        const QByteArray before = ReadBytes(StoreName());

        // Cancel writes nothing.
        auto seen = std::make_unique<TDialogAnswer>(false, false);
        fmMain->SaveSettings();
        QVERIFY(seen->Shown);
        QCOMPARE(seen->Caption, u"Confirm Action"_s);
        QCOMPARE(seen->Text,
            u"This will save window positions, colors, link status, font settings, current text, and all "
            "schemes.\r\n\r\nAre you sure you want to do this?"_s);
        QVERIFY(!seen->Ticked);
        QCOMPARE(ReadBytes(StoreName()), before);

        // Ticked and Cancel changes nothing: the next save asks again, with the box cleared.
        seen = std::make_unique<TDialogAnswer>(true, false);
        fmMain->SaveSettings();
        QVERIFY(seen->Shown);
        QVERIFY(!fmMain->FConfirmationsOff);
        QCOMPARE(ReadBytes(StoreName()), before);

        // OK writes; ticked, it stores NOSHOW=1 already.
        seen = std::make_unique<TDialogAnswer>(true, true);
        fmMain->SaveSettings();
        QVERIFY(seen->Shown);
        // The tick from the cancelled dialog must not be carried over into this one.
        QVERIFY(!seen->Ticked);
        QVERIFY(fmMain->FConfirmationsOff);
        QCOMPARE(Stored(u"SETTINGS/NOSHOW"_s), u"1"_s);
        QCOMPARE(Stored(u"SETTINGS/TEXT"_s), u"first"_s);

        // The next save asks nothing.
        fmMain->edMain->setText(u"second"_s);
        // This answer would press Cancel if a dialog did come up, so the check of the stored text
        // would fail as well as the one on Shown.
        seen = std::make_unique<TDialogAnswer>(false, false);
        fmMain->SaveSettings();
        QVERIFY(!seen->Shown);
        QCOMPARE(Stored(u"SETTINGS/TEXT"_s), u"second"_s);
    }

    void dialogClosedOtherwiseIsNoOk()
    {
        Start();
        const QByteArray before = ReadBytes(StoreName());
        bool stayed = false;
        // Fires inside the dialog's own event loop while SaveSettings waits. close() ends that
        // wait without OK or Cancel, and must count as a refusal.
        QTimer::singleShot(50, fmDialog, [&stayed] {
            QTest::keyClick(fmDialog, Qt::Key_Escape); // does nothing
            stayed = fmDialog->isVisible();
            fmDialog->close();
        });
        fmMain->SaveSettings();
        QVERIFY(stayed);
        QVERIFY(!fmDialog->isVisible());
        QCOMPARE(ReadBytes(StoreName()), before);
    }

    void saveOnExit_data()
    {
        QTest::addColumn<bool>("saveOnExit");
        QTest::newRow("on: saves without asking") << true;
        QTest::newRow("off: writes nothing") << false;
    }
    void saveOnExit()
    {
        QFETCH(bool, saveOnExit);
        Start();
        // Confirmations are on here, as on a first start, so a save that went the ordinary way
        // would bring up the dialog and set Shown.
        fmMain->FSaveOnExit = saveOnExit;
        fmMain->edMain->setText(u"closing words"_s);
        const QByteArray before = ReadBytes(StoreName());
        auto seen = std::make_unique<TDialogAnswer>(false, false);
        QVERIFY(fmMain->close());
        QVERIFY(fmMain->FClosing);
        QVERIFY(!seen->Shown);
        if (saveOnExit) {
            QCOMPARE(Stored(u"SETTINGS/TEXT"_s), u"closing words"_s);
            QCOMPARE(Stored(u"SETTINGS/SAVEONEXIT"_s), u"1"_s);
        } else {
            QCOMPARE(ReadBytes(StoreName()), before);
        }
    }

    void fontComesBackBoldItalicWithoutUnderline()
    {
        Start();
        QFont font(u"Liberation Serif"_s);
        font.setPointSize(14);
        font.setBold(true);
        font.setItalic(true);
        // Underline and strikeout have no key in the store, so they are set here only to prove
        // that they are gone after the restart.
        font.setUnderline(true);
        font.setStrikeOut(true);
        fmMain->SetFont(font);
        SaveNow();
        QCOMPARE(Stored(u"SETTINGS/FONTBOLD"_s), u"1"_s);
        QCOMPARE(Stored(u"SETTINGS/FONTITAL"_s), u"1"_s);
        Restart();
        const QFont back = fmMain->Font();
        QCOMPARE(back.family(), u"Liberation Serif"_s);
        QCOMPARE(back.pointSize(), 14);
        QVERIFY(back.bold());
        QVERIFY(back.italic());
        QVERIFY(!back.underline());
        QVERIFY(!back.strikeOut());
        QCOMPARE(fmMain->FFontDialogFont.bold(), true);
    }

    void everyValueRoundTrips()
    {
        Start();
        TfmMain &f = *fmMain;
        f.FConfirmationsOff = true;
        f.SetShowHint(true);
        f.FIncludeFont = true;
        f.FUseTag = true;
        f.FSaveOnExit = true;
        // Blanks at both ends, quotes, a semicolon, brackets and an equals sign carry meaning in
        // an ini file and would be lost or misread without proper escaping. The umlaut and the
        // sharp s test the encoding.
        f.edMain->setText(u"  Grüße, \"quoted\"; [x] = 1 "_s);
        f.FBackground = 0x00FFFFFF;
        f.SetColor(f.FBackground);
        // Four different values, so that two colours swapped on the way out or in would be
        // noticed.
        f.FColor1 = 1;
        f.FColor2 = 2;
        f.FColor3 = 3;
        // As a signed 32-bit number, 4278190080 - 4294967296 gives -16777216.
        f.FColor4 = 0xFF000000; // stored as a negative number
        f.FBlendType = btThreeColor;
        SaveNow();
        QCOMPARE(Stored(u"SETTINGS/COLOR4"_s), u"-16777216"_s);
        Restart();
        const TfmMain &g = *fmMain;
        QVERIFY(g.FConfirmationsOff && g.ShowHint() && g.FIncludeFont && g.FUseTag && g.FSaveOnExit);
        QCOMPARE(g.edMain->text(), u"  Grüße, \"quoted\"; [x] = 1 "_s);
        QCOMPARE(g.Color(), TColor(0x00FFFFFF));
        QCOMPARE(g.Shape1->BrushColor(), TColor(1));
        QCOMPARE(g.Shape3->BrushColor(), TColor(3));
        QCOMPARE(g.FColor4, TColor(0xFF000000));
        QCOMPARE(g.FBlendType, btThreeColor);
        QSettings ini(StoreName(), QSettings::IniFormat);
        ini.beginGroup(SettingsSection);
        // MERGE, OKLAB, OUTPUTFORMAT and OUTPUTLENGTH are written only when off their defaults.
        // They are left alone here, so 20 of the 24 keys in the next test remain.
        QCOMPARE(ini.childKeys().size(), 20);
    }

    // A store with every value of the tables off its default: each goes from the file to the form
    // and back to the very same bytes, so a value that the form does not take up or give back
    // (a row added without its place on the form) shows here.
    void everyStoredValueComesBackUnchanged()
    {
        // As the store writes it: the keys sorted, no section for an empty scheme list.
        const QByteArray stored = "[SETTINGS]\n"
                                  "COLOR1=1\n"
                                  "COLOR2=2\n"
                                  "COLOR3=3\n"
                                  "COLOR4=-16777216\n"
                                  "COLORB=16777215\n"
                                  "FONTBOLD=1\n"
                                  "FONTITAL=1\n"
                                  "FONTNAME=Courier New\n"
                                  "FONTSIZE=14\n"
                                  "HEIGHT=200\n"
                                  "INCLUDEFONT=1\n"
                                  "LEFT=321\n"
                                  "LINK=4\n"
                                  "LUMIWEFTTAG=1\n"
                                  "MERGE=1\n"
                                  "NOSHOW=1\n"
                                  "OKLAB=1\n"
                                  "OUTPUTFORMAT=span\n"
                                  "OUTPUTLENGTH=1\n"
                                  "SAVEONEXIT=1\n"
                                  "TEXT=Stored text\n"
                                  "TOOLTIPS=1\n"
                                  "TOP=123\n"
                                  "WIDTH=640\n";
        // First checks the test's own data: a row added to either table without a line in the text
        // above fails here. The line break before the name and the equals sign after it make sure
        // that a whole key is matched, not part of a longer one.
        for (const auto &table : { std::span<const TSettingRow>(SettingsTable()),
                 std::span<const TSettingRow>(OptionalSettingsTable()) })
            for (const TSettingRow &row : table)
                QVERIFY2(stored.contains("\n" + row.Name.toLatin1() + '='), qPrintable(row.Name));
        WriteStore(stored);
        Start();
        SaveNow();
        QCOMPARE(ReadBytes(StoreName()), stored);
    }

    void placementDoesNotDrift()
    {
        Start();
        fmMain->SetLeft(321);
        fmMain->SetTop(123);
        fmMain->SetWidth(640);
        fmMain->SetHeight(200);
        const QString place = Loaded(u"PLACE"_s);
        QCOMPARE(place, u"321,123 640x200"_s);
        // An error of one pixel, say from counting the frame twice, might look like rounding after
        // a single restart. Repeated saves and loads add it up, and each round is compared with
        // the first place, not with the previous one.
        for (int round = 0; round < 10; ++round) {
            SaveNow();
            Restart();
            QCOMPARE(Loaded(u"PLACE"_s), place);
        }
    }

    void schemeJourney()
    {
        Start();
        AddScheme(u"A"_s, 0x0000FF, btFanOut);
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1); // adding selects nothing
        AddScheme(u"B"_s, 0x00FF00, btFanIn);
        AddScheme(u"  C with blanks"_s, 0xFF0000, btThreeColor);
        fmMain->ComboBox1->setCurrentIndex(1);
        // Removes B, the scheme at index 1, so C moves up to 1 and D, added next, lands at 2.
        fmMain->ToolbarButton973Click();
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
        AddScheme(u"D"_s, 0x123456, btInterleaved);
        QCOMPARE(ListItems(), QStringList({ u"A"_s, u"  C with blanks"_s, u"D"_s }));

        // Choosing applies the scheme's own colours and blend type, and stays selected.
        fmMain->edMain->setText(u"kept text"_s);
        const TColor background = fmMain->FBackground;
        const TColor expected[] = { 0x0000FF, 0xFF0000, 0x123456 };
        const TBlendType blends[] = { btFanOut, btThreeColor, btInterleaved };
        // The three schemes differ in colour and blend type, so applying a neighbour's values
        // cannot go unnoticed.
        for (int i = 0; i < 3; ++i) {
            Choose(i);
            QCOMPARE(fmMain->ComboBox1->currentIndex(), i);
            QCOMPARE(fmMain->FColor1, expected[i]);
            QCOMPARE(fmMain->Shape4->BrushColor(), expected[i]);
            QCOMPARE(fmMain->FBlendType, blends[i]);
        }
        QCOMPARE(fmMain->edMain->text(), u"kept text"_s);
        QCOMPARE(fmMain->FBackground, background);

        // Adding while a scheme is chosen keeps the choice.
        AddScheme(u"E"_s, 7, btTwoColor);
        // The loop ended with index 2 chosen. E is appended after it at index 3 and must not take
        // over the selection.
        QCOMPARE(fmMain->ComboBox1->currentIndex(), 2);

        // Blank names are refused; nothing changes.
        fmMain->edMain->clear();
        fmMain->ToolbarButton972Click();
        QCOMPARE(FBoxes.size(), 1);
        QCOMPARE(FBoxes[0].Icon, QMessageBox::Warning);
        QCOMPARE(FBoxes[0].Caption, u"Warning"_s);
        QCOMPARE(FBoxes[0].Text, u"Cannot add scheme with a blank name."_s);
        QCOMPARE(fmMain->ComboBox1->count(), 4);

        // Choosing or removing with nothing selected does nothing.
        fmMain->ComboBox1->setCurrentIndex(-1);
        // Kept to show that the handler, called with index -1, applies no scheme at all.
        const TColor color1 = fmMain->FColor1;
        fmMain->ComboBox1Change();
        fmMain->ToolbarButton973Click();
        QCOMPARE(fmMain->FColor1, color1);
        QCOMPARE(fmMain->ComboBox1->count(), 4);

        // Saved and started again: the same list, nothing selected, names exact.
        SaveNow();
        Restart();
        QCOMPARE(ListItems(), QStringList({ u"A"_s, u"  C with blanks"_s, u"D"_s, u"E"_s }));
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
        Choose(1);
        QCOMPARE(fmMain->FColor2, TColor(0xFF0000));
        QCOMPARE(fmMain->FBlendType, btThreeColor);
        // A scheme is stored under its position in the list, here 3 for the fourth, as four
        // colours, the blend type and then the name. The name comes last, so it may contain
        // blanks.
        QCOMPARE(Stored(u"SCHEMES/3"_s), u"7 7 7 7 0 E"_s);
    }

    void twoHundredFiftySeventhSchemeIsRefused()
    {
        Start();
        for (int n = 0; n < 256; ++n)
            AddScheme(QString::number(n), TColor(n), btTwoColor);
        // All 256 schemes must go in without complaint. The limit refuses the next one, not the
        // last that fits.
        QVERIFY(FBoxes.isEmpty());
        AddScheme(u"one too many"_s, 0, btTwoColor);
        QCOMPARE(FBoxes.size(), 1);
        QCOMPARE(FBoxes[0].Text,
            u"Too many color schemes.  Gee whiz.  There's no need to have 256 of these things.  Do yourself "
            u"a "
            "favor and press the red minus sign a lot.  Thanks."_s);
        QCOMPARE(fmMain->ComboBox1->count(), 256);
        // Removal works on the current item, so the last one is chosen first. That frees one
        // place, and the new scheme takes index 255.
        Choose(255);
        fmMain->ToolbarButton973Click();
        AddScheme(u"fits again"_s, 0, btTwoColor);
        QCOMPARE(FBoxes.size(), 1);
        QCOMPARE(fmMain->ComboBox1->itemText(255), u"fits again"_s);
    }

    void unreadableStoreOpensWithDefaults()
    {
        // Each line fails in its own way: a comma makes COLOR1 a list, TEXT is stored as a byte
        // array, one line has no equals sign, and scheme 0 stops after four numbers, so its blend
        // type is read from an empty string. COLOR2 and scheme 1 are sound and have to survive.
        const QByteArray broken = "[SETTINGS]\nCOLOR1=1, 2\nCOLOR2=255\nTEXT=@ByteArray(abc)\nGARBAGE LINE\n"
                                  "[SCHEMES]\n0=1 2 3 4\n1=5 5 5 5 1 survivor\n";
        WriteStore(broken);
        Start();
        // All the faults are reported together in one box, so a badly damaged file does not bring
        // up a row of them.
        QCOMPARE(FBoxes.size(), 1);
        QCOMPARE(FBoxes[0].Icon, QMessageBox::Critical);
        const QString text = FBoxes[0].Text;
        QVERIFY2(text.contains(u"Invalid data type for 'COLOR1'"_s), qPrintable(text));
        QVERIFY2(text.contains(u"Invalid data type for 'TEXT'"_s), qPrintable(text));
        QVERIFY2(text.contains(u"'' is not a valid integer value"_s), qPrintable(text));
        QVERIFY2(text.contains(u"damaged"_s), qPrintable(text));
        QVERIFY2(text.contains(u".unreadable-"_s), qPrintable(text));
        // Defaults for what failed, the rest as stored.
        QCOMPARE(fmMain->FColor1, TColor(65280));
        QCOMPARE(fmMain->FColor2, TColor(255));
        QCOMPARE(fmMain->edMain->text(), u"Welcome to the Lumiweft."_s);
        QCOMPARE(ListItems(), QStringList { u"survivor"_s });
        // The file as it was is beside the store.
        const QDir folder = QFileInfo(StoreName()).absoluteDir();
        const QStringList aside = folder.entryList({ u"Lumiweft.ini.unreadable-*"_s }, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // The copy has to match byte for byte, including the parts that could not be understood,
        // because the next save writes a new store without them.
        QCOMPARE(ReadBytes(folder.filePath(aside[0])), broken);
        // A save replaces the store; the copy stays.
        SaveNow();
        QCOMPARE(ReadBytes(folder.filePath(aside[0])), broken);
        Restart();
        QVERIFY(FBoxes.isEmpty());
    }

    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a folder where the file goes") << u"folder"_s;
        QTest::newRow("read-only folder") << u"read-only"_s;
    }
    void failedSaveKeepsEverything()
    {
        QFETCH(QString, obstacle);
        const QString folder = QFileInfo(StoreName()).absolutePath();
        if (obstacle == u"folder") {
            // The folder has another one inside it, so it is not empty and cannot simply be
            // replaced by a file of the same name.
            QDir().mkpath(StoreName() + u"/in the way"_s);
        } else {
            // The superuser may write to a read-only folder, so the save would succeed and the
            // case would prove nothing.
            if (geteuid() == 0)
                QSKIP("folder permissions do not stop the superuser");
            WriteStore("[SETTINGS]\nTEXT=old\n");
        }
        Start();
        // The start itself may already have complained about the obstacle. Emptying the list here
        // makes the count of one below apply to the closing alone.
        FBoxes.clear();
        // The folder becomes read-only only after the store is written and the forms are up, so
        // the save is the first thing it can hinder.
        if (obstacle == u"read-only")
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        fmMain->edMain->setText(u"unsaved work"_s);
        fmMain->FSaveOnExit = true;

        QVERIFY_THROWS_EXCEPTION(ERegistryError, SaveNow());
        // Closing with the save on exit: the error is shown and the window stays open.
        QVERIFY(!fmMain->close());
        QVERIFY(fmMain->isVisible());
        QCOMPARE(FBoxes.size(), 1);
        QCOMPARE(FBoxes[0].Icon, QMessageBox::Critical);
        QVERIFY2(FBoxes[0].Text.startsWith(u"Failed to"_s), qPrintable(FBoxes[0].Text));
        QCOMPARE(fmMain->edMain->text(), u"unsaved work"_s);
        if (obstacle == u"read-only")
            QCOMPARE(ReadBytes(StoreName()), QByteArray("[SETTINGS]\nTEXT=old\n"));
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void dialogDesign()
    {
        Start();
        TfmDialog &d = *fmDialog;
        QCOMPARE(d.windowFlags()
                & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
            Qt::WindowFlags());
        QCOMPARE(d.cbNoShow->text(), u"In the future, do not show me this dialog box"_s);
        QCOMPARE(d.btnOK->text(), u"OK"_s);
        QCOMPARE(d.btnCancel->text(), u"Cancel"_s);
        QCOMPARE(d.txMainText->geometry(), QRect(56, 8, 241, 57)); // before any text is set
        QCOMPARE(d.cbNoShow->geometry(), QRect(8, 80, 289, 17));
        QCOMPARE(d.Image1->geometry(), QRect(8, 8, 32, 32));
        QCOMPARE(d.Bevel1->geometry(), QRect(8, 104, 289, 2));
        QCOMPARE(d.btnOK->geometry(), QRect(144, 116, 75, 25));
        QCOMPARE(d.btnCancel->geometry(), QRect(224, 116, 75, 25));
        QVERIFY(d.btnOK->isDefault());

        // The dialog may grow with its text, so the size of 313x172 checked below holds only while
        // the label is empty.
        d.txMainText->clear(); // the design alone, without a caller's text to make room for
        int result = 0;
        QPoint firstPlace;
        QSize outer;
        bool hasIcon = false;
        bool escapeIgnored = false;
        // exec() blocks, so the readings are taken from a timer that fires while the dialog is
        // open. The locals it captures by reference stay alive because exec() returns before they
        // go out of scope.
        QTimer::singleShot(50, &d, [&] {
            firstPlace = d.pos();
            outer = d.frameGeometry().size();
            hasIcon = !d.Image1->pixmap().isNull();
            QTest::keyClick(&d, Qt::Key_Escape);
            escapeIgnored = d.isVisible();
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &d, Qt::Key_Return); // Enter presses OK
            // A way out in case Enter did not close the dialog: exec() then returns 0 and the
            // check for 1 fails, instead of the test hanging.
            if (d.isVisible())
                d.done(0);
        });
        result = d.exec();
        QCOMPARE(result, 1);
        QVERIFY(escapeIgnored);
        QVERIFY(hasIcon);
        QCOMPARE(outer, QSize(313, 172));
        const QRect screen = d.screen()->geometry();
        // The first showing is centred on the whole screen by the outer size. On a screen of
        // 800x600 at the origin that is (800 - 313) / 2 = 243 and (600 - 172) / 2 = 214, both
        // rounded down.
        QCOMPARE(firstPlace,
            QPoint(screen.x() + (screen.width() - 313) / 2, screen.y() + (screen.height() - 172) / 2));

        // Moved, it comes back where it was; Cancel gives -1.
        d.move(firstPlace + QPoint(40, 30));
        QPoint secondPlace;
        QTimer::singleShot(50, &d, [&] {
            secondPlace = d.pos();
            d.btnCancel->click();
        });
        QCOMPARE(d.exec(), -1);
        QCOMPARE(secondPlace, firstPlace + QPoint(40, 30));
    }

    void confirmationTextIsShownWhole()
    {
        Start();
        auto answer = std::make_unique<TDialogAnswer>(false, false);
        fmMain->SaveSettings();
        QVERIFY(answer->Shown);
        const QRect area = answer->TextArea;
        QCOMPARE(area.topLeft(), QPoint(56, 8));
        QCOMPARE(area.width(), 241);
        // The label keeps its place and width and may only grow downwards, so the height is what
        // has to suffice. The last check makes sure that the checkbox has moved down far enough
        // not to be covered.
        QVERIFY2(answer->TextNeeded <= area.height(),
            qPrintable(QStringLiteral("%1 > %2").arg(answer->TextNeeded).arg(area.height())));
        QVERIFY(area.bottom() < fmDialog->cbNoShow->y());
    }
};

// This main creates the application object but no forms, since the cases create their own on a
// prepared store. The preview tests instead go through shell::RunWithForms and share one set.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
