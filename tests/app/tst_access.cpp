// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main window beyond its design: "Blend in OKLab" reaches the preview, the clipboard and the
// store; the contrast readout follows every change; marks and the colour-vision preview change
// the picture and nothing else.
#include "app/main_form.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "export/formats.h"
#include "export/html_fragment.h"
#include "preview/renderer.h"
#include "settings/regini.h"
#include "shell_support.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Grabs the real window from the screen, so the tests see what was painted and not what the form
// meant to paint. The fixed RGB32 format matters because QImage's == treats images of different
// formats as unequal.
QImage OnScreen()
{
    return fmMain->screen()->grabWindow(fmMain->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage PreviewOnScreen()
{
    // The widget's rectangle in window coordinates is used directly as pixels of the grab, which
    // holds at a scale factor of 1.
    return OnScreen().copy(QRect(fmMain->Preview->mapTo(fmMain, QPoint(0, 0)), fmMain->Preview->size()));
}

// The preview as the form's state asks for it, with the picture-only settings given here.
QImage ExpectedPreview(TBlendSpace space, double markBelow, TColorVision vision)
{
    // Text, colours, font and sizes come from the form, but space, marks and vision come from the
    // caller. A setting that the form stored but did not pass on to its preview therefore shows up
    // as a difference.
    TPreviewInputs in;
    in.Text = fmMain->edMain->text();
    in.Background = fmMain->FBackground;
    in.Color1 = fmMain->FColor1;
    in.Color2 = fmMain->FColor2;
    in.Color3 = fmMain->FColor3;
    in.Color4 = fmMain->FColor4;
    in.BlendType = fmMain->FBlendType;
    in.Font = fmMain->Font();
    in.ClientWidth = fmMain->ClientWidth();
    in.ClientHeight = fmMain->ClientHeight();
    in.OuterWidth = fmMain->Width();
    in.OuterHeight = fmMain->Height();
    in.TopDockHeight = fmMain->Dock971->Height();
    in.BottomDockHeight = fmMain->Dock972->Height();
    in.Space = space;
    in.MarkBelow = markBelow;
    in.Vision = vision;
    // Whatever height the window has beyond its client area is taken to lie above it. With a
    // height of 400 and a client height of 380 the client area starts at y = 20, so a preview at y
    // = 60 in the window is cut from the composed frame at y = 40.
    const QPoint clientOrigin(0, fmMain->height() - fmMain->ClientHeight());
    const QPoint areaAt = fmMain->Preview->mapTo(fmMain, QPoint(0, 0)) - clientOrigin;
    return ComposePreviewFrame(in).copy(QRect(areaAt, fmMain->Preview->size()));
}

// Runs the real copy command, so each call replaces the clipboard's contents. Tests that compare
// before and after must keep the returned bytes.
QByteArray Copied()
{
    fmMain->PutCodeOnClipboard();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime ? mime->data(u"text/plain"_s) : QByteArray();
}

// The bytes a copy should give for the form's present state. The blend space is the caller's and
// not read from FBlendSpace, so comparing this with Copied() shows whether the form used its own
// setting.
QByteArray Fragment(TBlendSpace space)
{
    const QFont &font = fmMain->Font();
    return BuildHtmlFragment(fmMain->edMain->text(), fmMain->FColor1, fmMain->FColor2, fmMain->FColor3,
        fmMain->FColor4, fmMain->FBlendType, font.family(), font.pointSize(), font.bold(), font.italic(),
        fmMain->FIncludeFont, fmMain->FUseTag, space);
}

// Writes the colour fields directly and calls edMainChange last, when text, colours and background
// are all in place. FColor2 and FColor4 keep their earlier values, which the two-colour blend set
// here does not use. FBackground has to be set besides SetColor, since ExpectedPreview reads the
// field.
void SetState(const QString &text, TColor c1, TColor c3, TColor background)
{
    fmMain->FColor1 = c1;
    fmMain->FColor3 = c3;
    fmMain->FBlendType = btTwoColor;
    fmMain->FBackground = background;
    fmMain->SetColor(background);
    fmMain->edMain->setText(text);
    fmMain->edMainChange();
}

// Answers the colour dialog with a colour and OK.
auto AcceptColour(TColor colour)
{
    // The colour is captured by value because the lambda outlives this call. A modal window of
    // another kind is closed, so it cannot hold up the test, and the caller's check of the class
    // name or the colour then fails.
    return [colour](QWidget *modal) {
        if (auto *dialog = qobject_cast<QColorDialog *>(modal)) {
            dialog->setCurrentColor(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
            dialog->accept();
        } else {
            modal->close();
        }
    };
}

QAccessibleInterface *Accessible(QWidget *widget)
{
    // Qt keeps ownership of the interface, so callers must not delete it. The result can be null,
    // which is why tests check it before the first use on an unknown control.
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before each test function and again before each data row, so rows also
    // start with this check.
    void init() { QVERIFY(shell::MainWindowReady()); }

    void everythingNewIsOffByDefault()
    {
        QCOMPARE(fmMain->FBlendSpace, TBlendSpace::Srgb);
        QCOMPARE(fmMain->FColorVision, TColorVision::Normal);
        QVERIFY(!fmMain->FMarkLowContrast);
        QVERIFY(fmMain->NormalVision1->isChecked());
        QVERIFY(!fmMain->MarkLowContrast1->isChecked());
        // The check mark of BlendinOKLab1 is read after Help1Click, here and in the next test,
        // while the field FBlendSpace can be read at any time.
        fmMain->Help1Click();
        QVERIFY(!fmMain->BlendinOKLab1->isChecked());
        QCOMPARE(PreviewOnScreen(), ExpectedPreview(TBlendSpace::Srgb, 0, TColorVision::Normal));
    }

    void blendInOkLabReachesPreviewClipboardAndStore()
    {
        // Black to white over eight letters leaves six steps between the ends. Those steps are
        // where the two blend spaces differ, so a text of two letters, which shows just the end
        // colours, would prove nothing here.
        SetState(u"Lumiweft"_s, 0, 0xFFFFFF, 0x808080);
        const QByteArray srgb = Copied();
        QCOMPARE(srgb, Fragment(TBlendSpace::Srgb));

        fmMain->BlendinOKLab1->trigger();
        QCOMPARE(fmMain->FBlendSpace, TBlendSpace::OkLab);
        fmMain->Help1Click();
        QVERIFY(fmMain->BlendinOKLab1->isChecked());
        QCOMPARE(PreviewOnScreen(), ExpectedPreview(TBlendSpace::OkLab, 0, TColorVision::Normal));
        // Guards the comparison above: if both spaces happened to draw the same picture, that one
        // would pass without the setting having any effect.
        QVERIFY(PreviewOnScreen() != ExpectedPreview(TBlendSpace::Srgb, 0, TColorVision::Normal));
        const QByteArray oklab = Copied();
        QCOMPARE(oklab, Fragment(TBlendSpace::OkLab));
        QVERIFY(oklab != srgb);

        // Stored as OKLAB=1, and back at the next start.
        fmMain->FConfirmationsOff = true;
        // FConfirmationsOff is raised just around the save and lowered at once, so the remaining
        // steps run with the normal setting.
        fmMain->SaveSettings();
        fmMain->FConfirmationsOff = false;
        // Reads through a new TRegIniFile, not through the form, and a missing key would yield the
        // default and fail the comparison with "1".
        QCOMPARE(
            TRegIniFile(TRegIniFile::DefaultFileName()).ReadString(u"SETTINGS"_s, u"OKLAB"_s, {}), u"1"_s);
        // Stands in for a restart within one process. fmMain points to a new form afterwards, so
        // no widget pointer taken earlier may be used, and the new window has to be shown and
        // exposed before the test goes on.
        DestroyForms();
        CreateForms();
        fmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fmMain));
        QCOMPARE(fmMain->FBlendSpace, TBlendSpace::OkLab);
        QCOMPARE(Copied(), oklab);

        // Off again: the store goes back to its twenty values.
        fmMain->BlendinOKLab1->trigger();
        QCOMPARE(fmMain->FBlendSpace, TBlendSpace::Srgb);
        QCOMPARE(Copied(), srgb);
        fmMain->FConfirmationsOff = true;
        fmMain->SaveSettings();
        fmMain->FConfirmationsOff = false;
        QSettings ini(TRegIniFile::DefaultFileName(), QSettings::IniFormat);
        ini.beginGroup(u"SETTINGS"_s);
        // With the option off the key must be gone and not stored as 0: an OKLAB entry left behind
        // would make this 21.
        QCOMPARE(ini.childKeys().size(), 20);
    }

    // TColor keeps red in its low byte, so 16711680 (0xFF0000) is blue and 65280 (0x00FF00) is
    // lime. Greys such as 0x777777 read the same either way.
    void contrastReadoutFollowsTheState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TColor>("color1");
        QTest::addColumn<TColor>("color3");
        QTest::addColumn<TColor>("background");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("readout");
        // Default colours (lime to blue) on black: blue is 2.44:1, the darkest step 2.29:1.
        QTest::newRow("default colours on black")
            << u"Hello world"_s << TColor(65280) << TColor(16711680) << TColor(0) << 10 << false
            << u"Contrast 2.29:1, 6 below 4.5:1"_s;
        // The highest ratio there is: white has luminance 1 and black 0, so (1 + 0.05) / (0 +
        // 0.05) = 21.
        QTest::newRow("black on white passes") << u"ab"_s << TColor(0) << TColor(0) << TColor(0xFFFFFF) << 10
                                               << false << u"Contrast 21.00:1, 0 below 4.5:1"_s;
        // The exact ratio is about 4.478, which rounding would show as 4.48. A single character
        // takes Color 1, so the black in Color 3 plays no part.
        QTest::newRow("#777 on white just fails, shown cut not rounded")
            << u"x"_s << TColor(0x777777) << TColor(0) << TColor(0xFFFFFF) << 10 << false
            << u"Contrast 4.47:1, 1 below 4.5:1"_s;
        // The same colours as the row before. At 18 points the limit drops from 4.5 to 3, so 4.47
        // now passes and the count goes from 1 to 0.
        QTest::newRow("18 points is large text")
            << u"x"_s << TColor(0x777777) << TColor(0) << TColor(0xFFFFFF) << 18 << false
            << u"Contrast 4.47:1, 0 below 3:1"_s;
        // Two letters show the two end colours: #999999 on white is about 2.849 and fails the
        // limit of 3, #777777 is about 4.478 and passes. The readout gives the lower ratio, cut to
        // 2.84, and counts one failure.
        QTest::newRow("14 points bold is large text")
            << u"xy"_s << TColor(0x999999) << TColor(0x777777) << TColor(0xFFFFFF) << 14 << true
            << u"Contrast 2.84:1, 1 below 3:1"_s;
        QTest::newRow("no text") << QString() << TColor(0) << TColor(0) << TColor(0) << 10 << false
                                 << u"Contrast: no text"_s;
    }
    void contrastReadoutFollowsTheState()
    {
        QFETCH(QString, text);
        QFETCH(TColor, color1);
        QFETCH(TColor, color3);
        QFETCH(TColor, background);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(QString, readout);
        QFont font = fmMain->Font();
        font.setPointSize(points);
        font.setBold(bold);
        // The font goes in before SetState, because the limit depends on size and weight and
        // SetState ends with the change handler that the readout is checked after.
        fmMain->SetFont(font);
        SetState(text, color1, color3, background);
        QCOMPARE(fmMain->lbContrast->text(), readout);
        QVERIFY(fmMain->lbContrast->isVisible());
        // Back to 10 points regular, as the form is shared and the size and weight would otherwise
        // carry over into what runs next.
        font.setPointSize(10);
        font.setBold(false);
        fmMain->SetFont(font);
    }

    void marksChangeThePictureOnly()
    {
        // The colours of the first contrast row, where 6 characters fall below 4.5:1, so there are
        // both characters to mark and characters to leave alone.
        SetState(u"Hello world"_s, 65280, 16711680, 0);
        const QImage plain = PreviewOnScreen();
        const QByteArray copied = Copied();
        fmMain->MarkLowContrast1->trigger();
        QVERIFY(fmMain->FMarkLowContrast);
        const QImage marked = PreviewOnScreen();
        // 4.5 is the limit the readout uses for text of normal size. The expected picture gets it
        // as a number, so the form has to derive the same one from its font.
        QCOMPARE(marked, ExpectedPreview(TBlendSpace::Srgb, 4.5, TColorVision::Normal));
        QVERIFY(marked != plain);
        QCOMPARE(Copied(), copied);
        // The marks lie below the text's cells, in white on the black background, under the failing
        // characters only: rows that differ hold only white where they differ.
        int changed = 0;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != plain.pixel(x, y)) {
                    ++changed;
                    // A pixel may change to white and to nothing else, so a mark that shifted or
                    // recoloured the text would fail here. qRgb sets alpha to 255, which is also
                    // what pixel() gives for an RGB32 image.
                    QCOMPARE(marked.pixel(x, y), qRgb(255, 255, 255));
                }
        QVERIFY(changed > 0);
        // The action is a toggle. The second trigger must bring back the first picture exactly,
        // with no mark left over.
        fmMain->MarkLowContrast1->trigger();
        QVERIFY(!fmMain->FMarkLowContrast);
        QCOMPARE(PreviewOnScreen(), plain);
    }

    void colourVisionChangesThePictureOnly_data()
    {
        // The item is an object name that findChild looks up at run time. Renaming an action in
        // the form still compiles, and the QVERIFY on the pointer then catches it.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("vision");
        QTest::newRow("protanopia") << u"Protanopia1"_s << int(TColorVision::Protanopia);
        QTest::newRow("deuteranopia") << u"Deuteranopia1"_s << int(TColorVision::Deuteranopia);
        QTest::newRow("tritanopia") << u"Tritanopia1"_s << int(TColorVision::Tritanopia);
        QTest::newRow("achromatopsia") << u"Achromatopsia1"_s << int(TColorVision::Achromatopsia);
    }
    void colourVisionChangesThePictureOnly()
    {
        QFETCH(QString, item);
        QFETCH(int, vision);
        SetState(u"Hello world"_s, MakeColor(220, 30, 30), MakeColor(30, 160, 40), MakeColor(250, 250, 240));
        const QImage plain = PreviewOnScreen();
        const QByteArray copied = Copied();
        auto *action = fmMain->findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();
        QVERIFY(action->isChecked());
        // The vision items exclude each other: checking one has to clear Normal, although nothing
        // here unchecks it.
        QVERIFY(!fmMain->NormalVision1->isChecked());
        const QImage seen = PreviewOnScreen();
        QCOMPARE(seen, ExpectedPreview(TBlendSpace::Srgb, 0, static_cast<TColorVision>(vision)));
        QVERIFY(seen != plain);
        // Every pixel is the simulation of the pixel the normal preview shows.
        for (int y = 0; y < seen.height(); y += 3)
            for (int x = 0; x < seen.width(); x += 3) {
                // One pixel in nine is sampled. Comparing finished pixels fixes the order of work:
                // the simulation must come after the text is blended and drawn, since simulating
                // the input colours first would give other values at the steps between them and at
                // smoothed glyph edges.
                const QRgb p = plain.pixel(x, y);
                const TColor s = SimulateColorVision(
                    MakeColor(qRed(p), qGreen(p), qBlue(p)), static_cast<TColorVision>(vision));
                QCOMPARE(seen.pixel(x, y), qRgb(RedOf(s), GreenOf(s), BlueOf(s)));
            }
        QCOMPARE(Copied(), copied);
        // The form's own colour must stay the chosen one. If the simulated value were written
        // back, copies and later saves would carry it.
        QCOMPARE(fmMain->FColor1, MakeColor(220, 30, 30));
        // Not stored.
        fmMain->FConfirmationsOff = true;
        fmMain->SaveSettings();
        fmMain->FConfirmationsOff = false;
        QSettings ini(TRegIniFile::DefaultFileName(), QSettings::IniFormat);
        ini.beginGroup(u"SETTINGS"_s);
        // Saved while the simulation is on, so a key for it would raise the count to 21.
        QCOMPARE(ini.childKeys().size(), 20);
        fmMain->NormalVision1->trigger();
        QCOMPARE(PreviewOnScreen(), plain);
    }

    void tabVisitsEveryControlInOrder()
    {
        // edMain comes last because the walk starts there: the first Tab has to wrap round to
        // ComboBox1, and twelve presses make one full circle. A control added to the tab order
        // must be added to this list at its place.
        const QList<QWidget *> order { fmMain->ComboBox1, fmMain->ToolbarButton971, fmMain->ToolbarButton972,
            fmMain->ToolbarButton973, fmMain->ToolbarButton974, fmMain->ToolbarButton975, fmMain->Shape1,
            fmMain->Shape2, fmMain->Shape3, fmMain->Shape4, fmMain->PaintBox1, fmMain->edMain };
        fmMain->edMain->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fmMain->edMain));
        for (QWidget *next : order) {
            // The key goes to whatever has the focus now, so each step starts where the last one
            // really ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void swatchesAnswerTheKeyboard_data()
    {
        QTest::addColumn<int>("swatch");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space on Color 1") << 1 << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Enter on Color 2") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter with
        // KeypadModifier, so each needs its own row.
        QTest::newRow("keypad Enter on Color 3") << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Shift+Space on Color 4") << 4 << int(Qt::Key_Space) << int(Qt::ShiftModifier);
    }
    void swatchesAnswerTheKeyboard()
    {
        QFETCH(int, swatch);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TShape *shapes[] = { fmMain->Shape1, fmMain->Shape2, fmMain->Shape3, fmMain->Shape4 };
        // Addresses and not values, because the field is read again after the dialog has changed
        // it.
        TColor *fields[] = { &fmMain->FColor1, &fmMain->FColor2, &fmMain->FColor3, &fmMain->FColor4 };
        TShape *shape = shapes[swatch - 1];
        // Gives each swatch its own red: 17, 34, 51 and 68, which are 11, 22, 33 and 44 in hex.
        // Green 200 and blue 99 are C8 and 63, so swatch 2 should announce itself as #22C863.
        const TColor chosen = MakeColor(17 * swatch, 200, 99);
        shape->setFocus(Qt::TabFocusReason);
        // Has to exist before the key press, since a modal dialog can keep keyClick from returning
        // until something answers it.
        shell::TModalAnswer answer(AcceptColour(chosen));
        QTest::keyClick(shape, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(answer.Answered());
        QCOMPARE(answer.ClassName(), u"QColorDialog"_s);
        QCOMPARE(*fields[swatch - 1], chosen);
        // The swatch says its colour.
        QAccessibleInterface *accessible = Accessible(shape);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        // In "%2C863" the place marker is %2, because a marker takes digits alone, and C863 stays
        // as the fixed green and blue.
        QCOMPARE(accessible->text(QAccessible::Name),
            u"Color %1, #%2C863"_s.arg(swatch).arg(
                QString::number(17 * swatch, 16).rightJustified(2, u'0').toUpper()));
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        // Other keys do nothing.
        shell::TModalAnswer none(AcceptColour(0));
        QTest::keyClick(shape, Qt::Key_A);
        QTest::keyClick(shape, Qt::Key_Space, Qt::ControlModifier);
        // Lets pending events run first, so a dialog that was merely queued by these keys would
        // still be noticed by the check below.
        QCoreApplication::processEvents();
        QVERIFY(!none.Answered());
    }

    void blendTypePictureAnswersTheKeyboard()
    {
        // Starts at the type whose successor is btTwoColor, so the first Space tests the wrap
        // forward and Shift+Space the wrap back.
        fmMain->FBlendType = btThreeColor;
        fmMain->ComboBox1->setCurrentIndex(-1);
        fmMain->PaintBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(fmMain->PaintBox1, Qt::Key_Space);
        QCOMPARE(fmMain->FBlendType, btTwoColor); // forward, wrapping
        QCOMPARE(Accessible(fmMain->PaintBox1)->text(QAccessible::Name),
            u"Blend type: two colors, Color 1 to Color 3"_s);
        QTest::keyClick(fmMain->PaintBox1, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(fmMain->FBlendType, btThreeColor); // back
        // From btThreeColor the first Enter wraps to btTwoColor and the second moves on to
        // btFanOut.
        QTest::keyClick(fmMain->PaintBox1, Qt::Key_Return);
        QTest::keyClick(fmMain->PaintBox1, Qt::Key_Return);
        QCOMPARE(fmMain->FBlendType, btFanOut);
        QCOMPARE(Accessible(fmMain->PaintBox1)->text(QAccessible::Name),
            u"Blend type: fan out, Color 1 to Color 3 and Color 4"_s);
        QCOMPARE(Accessible(fmMain->PaintBox1)->role(), QAccessible::Button);
        // The screen reader's Press action steps forward too, once the request has returned.
        QAccessibleActionInterface *actions = Accessible(fmMain->PaintBox1)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // Still the old value straight after doAction, which proves that the step is deferred.
        // QTRY_COMPARE then runs the event loop until the type has moved on or its time is up.
        QCOMPARE(fmMain->FBlendType, btFanOut);
        QTRY_COMPARE(fmMain->FBlendType, btInterleaved);
        // The focus shows as a ring around the picture.
        const QImage focused = fmMain->PaintBox1->grab().toImage();
        fmMain->edMain->setFocus();
        QVERIFY(fmMain->PaintBox1->grab().toImage() != focused);
    }

    void everyControlHasANameAndADescription()
    {
        for (QToolBar *bar :
            { static_cast<QToolBar *>(fmMain->Toolbar971), static_cast<QToolBar *>(fmMain->Toolbar972) })
            for (QWidget *control : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                // Separators, hidden controls and children without an object name are passed over.
                // The class is matched by its name as a string, so renaming TToolbarSep97 would
                // bring separators into the checks without a compile error.
                if (control->inherits("TToolbarSep97") || !control->isVisible()
                    || control->objectName().isEmpty())
                    continue;
                QAccessibleInterface *accessible = Accessible(control);
                QVERIFY(accessible);
                QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
                QVERIFY2(
                    !accessible->text(QAccessible::Description).isEmpty(), qPrintable(control->objectName()));
                // The readout takes no input, so it need not be a tab stop. Its name stays
                // "Contrast" and the changing text is its description, as checked at the end.
                if (control != fmMain->lbContrast)
                    QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
            }
        QCOMPARE(Accessible(fmMain->ToolbarButton974)->text(QAccessible::Name), u"Save settings"_s);
        QCOMPARE(Accessible(fmMain->ToolbarButton974)->role(), QAccessible::Button);
        QCOMPARE(Accessible(fmMain->lbContrast)->text(QAccessible::Name), u"Contrast"_s);
        QCOMPARE(Accessible(fmMain->lbContrast)->text(QAccessible::Description), fmMain->lbContrast->text());
    }

    void pasteColoursReadsOurOutputBack()
    {
        // Four values that differ from all the pasted colours, so each field shows whether the
        // paste wrote it or left it.
        SetState(u"before"_s, 0x111111, 0x333333, 0);
        fmMain->FColor2 = 0x222222;
        fmMain->FColor4 = 0x444444;
        const auto paste = [](const QByteArray &plain) {
            // The clipboard takes ownership in setMimeData, so this must not be deleted here.
            auto *mime = new QMimeData;
            mime->setData(u"text/plain"_s, plain);
            QGuiApplication::clipboard()->setMimeData(mime);
            // Selects a scheme before each paste, so that the index tells the outcome: -1 after
            // colours were taken over, still 0 or more when just text was pasted.
            fmMain->ComboBox1->addItem(u"scheme"_s);
            fmMain->ComboBox1->setCurrentIndex(fmMain->ComboBox1->count() - 1);
            QTest::keyClick(fmMain->edMain, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        };
        const auto output = [](const QString &text, TOutputFormat format, bool tag) {
            TOutputOptions options;
            options.Colors[0] = MakeColor(200, 10, 10);
            options.Colors[1] = MakeColor(10, 200, 10);
            options.Colors[2] = MakeColor(10, 10, 200);
            options.Colors[3] = MakeColor(90, 90, 90);
            options.Blend = btFanIn;
            options.UseTag = tag;
            return BuildOutput(DescribeOutput(text, options), format);
        };
        fmMain->edMain->setFocus();

        // A record: the text, the four colours and the blend type, exactly.
        paste(output(u"Grüße <b>"_s, TOutputFormat::Font, true));
        QCOMPARE(fmMain->edMain->text(), u"Grüße <b>"_s);
        QCOMPARE(fmMain->FColor1, MakeColor(200, 10, 10));
        QCOMPARE(fmMain->FColor2, MakeColor(10, 200, 10));
        QCOMPARE(fmMain->FColor3, MakeColor(10, 10, 200));
        QCOMPARE(fmMain->FColor4, MakeColor(90, 90, 90));
        QCOMPARE(fmMain->FBlendType, btFanIn);
        QCOMPARE(fmMain->Shape2->BrushColor(), MakeColor(10, 200, 10));
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);
        QCOMPARE(PreviewOnScreen(), ExpectedPreview(TBlendSpace::Srgb, 0, TColorVision::Normal));
        // The copy made now is the one pasted.
        QCOMPARE(Copied(), output(u"Grüße <b>"_s, TOutputFormat::Font, false));

        // Another output of ours: its text, its first and last colours, the two-colour blend.
        fmMain->FColor2 = 0x222222;
        fmMain->FColor4 = 0x444444;
        const QByteArray bbcode = output(u"abc"_s, TOutputFormat::BBCode, false);
        paste(bbcode);
        QCOMPARE(fmMain->edMain->text(), u"abc"_s);
        QCOMPARE(fmMain->FColor1, MakeColor(200, 10, 10));
        QCOMPARE(fmMain->FColor3, MakeColor(10, 10, 200)); // fan-in ends in Color 3
        QCOMPARE(fmMain->FColor2, TColor(0x222222));
        QCOMPARE(fmMain->FColor4, TColor(0x444444));
        QCOMPARE(fmMain->FBlendType, btTwoColor);
        QCOMPARE(fmMain->ComboBox1->currentIndex(), -1);

        // Anything else: the plain text, the colours and the scheme choice as they were.
        paste("<b>just</b> text");
        QCOMPARE(fmMain->edMain->text(), u"<b>just</b> text"_s);
        QCOMPARE(fmMain->FColor1, MakeColor(200, 10, 10));
        QVERIFY(fmMain->ComboBox1->currentIndex() >= 0);

        // An empty clipboard changes nothing; Ctrl+V still reaches the text box.
        QGuiApplication::clipboard()->clear();
        fmMain->PasteColours1->trigger();
        QCOMPARE(fmMain->edMain->text(), u"<b>just</b> text"_s);
        QGuiApplication::clipboard()->setText(u"!"_s);
        // Puts the cursor at the end with nothing selected, so the pasted "!" is appended and does
        // not replace the text.
        fmMain->edMain->end(false);
        QTest::keyClick(fmMain->edMain, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(fmMain->edMain->text(), u"<b>just</b> text!"_s);
        // Each of the three pastes added one entry to the shared combo box. They are removed from
        // the end until an entry with another text is met.
        while (fmMain->ComboBox1->count() > 0
            && fmMain->ComboBox1->itemText(fmMain->ComboBox1->count() - 1) == u"scheme"_s)
            fmMain->ComboBox1->removeItem(fmMain->ComboBox1->count() - 1);
    }
};

int main(int argc, char **argv)
{
    return shell::RunWithForms<TestAccess>(argc, argv);
}
#include "tst_access.moc"
