// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_form.h"

#include "animwnd/qt/main_window_animation.h"
#include "app/about.h"
#include "app/application.h"
#include "app/event_gates.h"
#include "app/glyph_icons.h"
#include "app/messages.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "preview/qt_color.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSettings>
#include <QToolTip>

#include <algorithm>

TfmMain *fmMain = nullptr;

namespace {
constexpr int TextLimit = 16 * 1024 * 1024;

QFont DesignFont(const QString &family, int points, bool bold = false)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Qt's colour dialog keeps its custom colours in Qt's own settings file, read at the first
// showing and written when a dialog goes away. Here they last for the run only: that file is
// looked for under a folder that cannot exist, so it is never read and never written, and no
// run leaves a file anywhere for it, however it ends.
void KeepCustomColoursForTheRun()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}
} // namespace

TfmMain::TfmMain(QWidget *parent)
    : QMainWindow(parent)
{
    fmMain = this;
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(tr("Lumiweft"));
    // The docks and toolbars belong to the design: no menu to hide them, no animated docking.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAnimated(false);
    FFont = DesignFont(QStringLiteral("Arial"), 10);

    CreateComponents();
    CreateMenu();
    CreateAccessMenu();
    CreateOutputMenu();
    CreateToolbars();
    CreateAccess();
    CreateDialogs();

    PlaceAsDesigned();

    RunHandler([this] { FormCreate(); });
    Toolbar971->RecordPlace();
    Toolbar972->RecordPlace();
}

TfmMain::~TfmMain()
{
    // The floating toolbars and the gates go with the form; nothing may call back meanwhile.
    if (fmMain == this)
        fmMain = nullptr;
}

// --- Construction --------------------------------------------------------------------------

void TfmMain::CreateComponents()
{
    Dock971 = new TDock97(this, Qt::TopToolBarArea);
    Dock972 = new TDock97(this, Qt::BottomToolBarArea);
    FDockOwners[0].reset(Dock971);
    FDockOwners[1].reset(Dock972);

    Preview = new TPreviewArea(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->OnPaint = [this](QPainter &painter) { RunHandler([&] { FormPaint(painter); }, true); };
    connect(Preview, &TPreviewArea::MouseDown, this,
        [this](Qt::MouseButton button) { RunHandler([&] { FormMouseDown(button); }); });
    setCentralWidget(Preview);

    new TTooltipGate(this);
    // A failure of the animation ends the step it happened in and shows in the error box once
    // the window-state change or the queued step that raised it is over.
    AnimateWindow1 = std::make_unique<TMainWindowAnimation>(this, [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (...) {
            ShowHandlerException(true);
        }
    });
}

QAction *TfmMain::AddMenuItem(QMenu *menu, const char *name, const QString &caption,
    const QKeySequence &shortcut, void (TfmMain::*handler)())
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::ApplicationShortcut);
    if (handler)
        connect(
            item, &QAction::triggered, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    return item;
}

QAction *TfmMain::AddMenuSeparator(QMenu *menu, const char *name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

void TfmMain::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    Blend1 = MainMenu1->addMenu(tr("&Lumiweft"));
    Blend1->setObjectName(QStringLiteral("Blend1"));
    Background1 = AddMenuItem(Blend1, "Background1", tr("B&ackground..."), QKeySequence(Qt::CTRL | Qt::Key_B),
        &TfmMain::Background1Click);
    Font1 = AddMenuItem(
        Blend1, "Font1", tr("F&ont..."), QKeySequence(Qt::CTRL | Qt::Key_F), &TfmMain::Font1Click);
    Copytoclipboard1 = AddMenuItem(Blend1, "Copytoclipboard1", tr("&Copy to clipboard"),
        QKeySequence(Qt::CTRL | Qt::Key_C), &TfmMain::PutCodeOnClipboard);
    N2 = AddMenuSeparator(Blend1, "N2");
    Exit1
        = AddMenuItem(Blend1, "Exit1", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), &TfmMain::Exit1Click);

    Help1 = MainMenu1->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    connect(Help1, &QMenu::aboutToShow, this, [this] { RunHandler([this] { Help1Click(); }); });
    ShowTooltips1
        = AddMenuItem(Help1, "ShowTooltips1", tr("&Show Tooltips"), {}, &TfmMain::ShowTooltips1Click);
    Confirmationsoff1 = AddMenuItem(
        Help1, "Confirmationsoff1", tr("&Confirmations Off"), {}, &TfmMain::Confirmationsoff1Click);
    SaveSettingsonExit1 = AddMenuItem(
        Help1, "SaveSettingsonExit1", tr("Save Se&ttings on Exit"), {}, &TfmMain::SaveSettingsonExit1Click);
    UselumiweftTag1
        = AddMenuItem(Help1, "UselumiweftTag1", tr("Use <lumiweft> Tag"), {}, &TfmMain::UselumiweftTag1Click);
    Includefontsettings1 = AddMenuItem(Help1, "Includefontsettings1", tr("Include <font> Settings"), {},
        &TfmMain::Includefontsettings1Click);
    N3 = AddMenuSeparator(Help1, "N3");
    About1 = AddMenuItem(
        Help1, "About1", tr("&About"), QKeySequence(Qt::CTRL | Qt::Key_A), &TfmMain::About1Click);

    for (QAction *option :
        { ShowTooltips1, Confirmationsoff1, SaveSettingsonExit1, UselumiweftTag1, Includefontsettings1 })
        option->setCheckable(true);
    UselumiweftTag1->setEnabled(false);
}

TToolbarSep97 *TfmMain::AddSeparator(TToolbar97 *toolbar, const char *name, bool blank)
{
    auto *separator = new TToolbarSep97(blank, toolbar);
    separator->setObjectName(QLatin1String(name));
    toolbar->addWidget(separator);
    return separator;
}

TToolbarButton97 *TfmMain::AddButton(TToolbar97 *toolbar, const char *name, TGlyph glyph, int width,
    const QString &hint, void (TfmMain::*handler)())
{
    auto *button = new TToolbarButton97(GlyphIcon(glyph), width, 22, toolbar);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    connect(
        button, &QToolButton::clicked, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    toolbar->addWidget(button);
    return button;
}

TShape *TfmMain::AddSwatch(
    TToolbar97 *toolbar, const char *name, const QString &hint, void (TfmMain::*handler)(Qt::MouseButton))
{
    auto *shape = new TShape(toolbar);
    shape->setObjectName(QLatin1String(name));
    shape->setToolTip(hint);
    connect(shape, &TShape::MouseDown, this,
        [this, handler](Qt::MouseButton button) { RunHandler([&] { (this->*handler)(button); }); });
    toolbar->addWidget(shape);
    return shape;
}

void TfmMain::CreateToolbars()
{
    Toolbar971 = new TToolbar97(tr("Settings"), this);
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    addToolBar(Qt::TopToolBarArea, Toolbar971);
    addToolBarBreak(Qt::TopToolBarArea);
    Toolbar972 = new TToolbar97(tr("Color"), this);
    Toolbar972->setObjectName(QStringLiteral("Toolbar972"));
    addToolBar(Qt::TopToolBarArea, Toolbar972);
    connect(Toolbar971, &TToolbar97::DockChanged, this,
        [this] { RunHandler([this] { Toolbar971DockChanged(); }); });
    connect(Toolbar972, &TToolbar97::DockChanged, this,
        [this] { RunHandler([this] { Toolbar972DockChanged(); }); });

    // "Settings": the text, the export, the schemes, saving and leaving.
    edMain = new TTextBox(Toolbar971);
    edMain->installEventFilter(new TShortcutGate(MainMenu1, this));
    edMain->setObjectName(QStringLiteral("edMain"));
    edMain->setToolTip(tr("Type your text here"));
    edMain->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));
    edMain->setFixedSize(220, 21);
    edMain->setMaxLength(TextLimit);
    connect(edMain, &TTextBox::textChanged, this, [this] { RunHandler([this] { edMainChange(); }); });
    Toolbar971->addWidget(edMain);
    ToolbarButton971 = AddButton(Toolbar971, "ToolbarButton971", TGlyph::CopyToClipboard, 22,
        tr("Copy to Clipboard"), &TfmMain::PutCodeOnClipboard);
    ToolbarSep977 = AddSeparator(Toolbar971, "ToolbarSep977", false);
    ComboBox1 = new TSchemeBox(Toolbar971);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(tr("Select a saved scheme"));
    ComboBox1->setEditable(false);
    ComboBox1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9));
    ComboBox1->setFixedSize(145, 21);
    ComboBox1->setMaxVisibleItems(16);
    // Only the user's choice runs the handler; setting the index from code does not.
    connect(ComboBox1, &QComboBox::activated, this, [this] { RunHandler([this] { ComboBox1Change(); }); });
    Toolbar971->addWidget(ComboBox1);
    ToolbarSep976 = AddSeparator(Toolbar971, "ToolbarSep976", false);
    ToolbarButton972 = AddButton(Toolbar971, "ToolbarButton972", TGlyph::AddScheme, 23, tr("Add to schemes"),
        &TfmMain::ToolbarButton972Click);
    ToolbarButton973 = AddButton(Toolbar971, "ToolbarButton973", TGlyph::RemoveScheme, 23,
        tr("Remove from schemes"), &TfmMain::ToolbarButton973Click);
    ToolbarButton974 = AddButton(Toolbar971, "ToolbarButton974", TGlyph::SaveSettings, 23,
        tr("Save settings"), &TfmMain::SaveSettings);
    ToolbarButton975 = AddButton(
        Toolbar971, "ToolbarButton975", TGlyph::Exit, 23, tr("Exit"), &TfmMain::ToolbarButton975Click);

    // "Color": the four swatches and the blend-type selector.
    Shape1 = AddSwatch(Toolbar972, "Shape1", tr("Color 1"), &TfmMain::Color1Change);
    ToolbarSep971 = AddSeparator(Toolbar972, "ToolbarSep971", true);
    Shape2 = AddSwatch(Toolbar972, "Shape2", tr("Color 2"), &TfmMain::Color2Change);
    ToolbarSep972 = AddSeparator(Toolbar972, "ToolbarSep972", true);
    Shape3 = AddSwatch(Toolbar972, "Shape3", tr("Color 3"), &TfmMain::Color3Change);
    ToolbarSep973 = AddSeparator(Toolbar972, "ToolbarSep973", true);
    Shape4 = AddSwatch(Toolbar972, "Shape4", tr("Color 4"), &TfmMain::Color4Change);
    ToolbarSep974 = AddSeparator(Toolbar972, "ToolbarSep974", true);
    PaintBox1 = new TPaintBox(Toolbar972);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setFixedSize(32, 22);
    PaintBox1->setToolTip(tr("Blend type"));
    PaintBox1->OnPaint = [this](QPainter &painter) { RunHandler([&] { PaintBox1Paint(painter); }, true); };
    connect(PaintBox1, &TPaintBox::MouseDown, this,
        [this](Qt::MouseButton button) { RunHandler([&] { PaintBox1MouseDown(button); }); });
    Toolbar972->addWidget(PaintBox1);
    ToolbarSep979 = AddSeparator(Toolbar972, "ToolbarSep979", true);

    setTabOrder(edMain, ComboBox1);
}

void TfmMain::CreateDialogs()
{
    KeepCustomColoursForTheRun();
    FFontDialogFont = DesignFont(QStringLiteral("Times New Roman"), 22, true);
}

// --- Properties ----------------------------------------------------------------------------

void TfmMain::SetColor(TColor color)
{
    FColor = color;
    if (Preview)
        Preview->update();
}

void TfmMain::SetFont(const QFont &font)
{
    FFont = font;
    if (Preview)
        Preview->update();
    UpdateAccess(); // large text needs less contrast
    UpdateOutputLength(); // the font wrapper names the font
}

void TfmMain::SetShowHint(bool on)
{
    FShowHint = on;
    if (on)
        return;
    // A tip already up goes at once (Qt would let it linger for a moment).
    QToolTip::hideText();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel"))
            window->hide();
}

// --- Handlers of the window ----------------------------------------------------------------

void TfmMain::FormResize()
{
    update();
    if (Preview)
        Preview->update();
}

void TfmMain::Toolbar971DockChanged()
{
    edMainChange();
}

void TfmMain::Toolbar972DockChanged()
{
    edMainChange();
}

void TfmMain::Exit1Click()
{
    close();
}

void TfmMain::ToolbarButton975Click()
{
    close();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    try {
        FormClose();
    } catch (...) {
        // The settings could not be saved: the window stays open so that nothing is lost.
        event->ignore();
        FClosing = false;
        ShowHandlerException();
        return;
    }
    event->accept();
}

void TfmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MinimizeTheProgramWith(const QWidget *box)
{
    if (!fmMain || box == fmMain || !fmMain->isVisible() || fmMain->isMinimized())
        return;
    QMetaObject::invokeMethod(
        fmMain,
        [] {
            if (fmMain && !fmMain->isMinimized())
                fmMain->setWindowState(fmMain->windowState() | Qt::WindowMinimized);
        },
        Qt::QueuedConnection);
}

// --- Menus, options and dialogs ------------------------------------------------------------

void TfmMain::Help1Click()
{
    ShowTooltips1->setChecked(ShowHint());
    Confirmationsoff1->setChecked(FConfirmationsOff);
    SaveSettingsonExit1->setChecked(FSaveOnExit);
    UselumiweftTag1->setChecked(FUseTag);
    Includefontsettings1->setChecked(FIncludeFont);
    BlendinOKLab1->setChecked(FBlendSpace == TBlendSpace::OkLab);
}

void TfmMain::ShowTooltips1Click()
{
    SetShowHint(!ShowHint());
}

void TfmMain::Confirmationsoff1Click()
{
    FConfirmationsOff = !FConfirmationsOff;
}

void TfmMain::SaveSettingsonExit1Click()
{
    FSaveOnExit = !FSaveOnExit;
}

void TfmMain::UselumiweftTag1Click()
{
    FUseTag = !FUseTag;
    UpdateOutputLength();
}

void TfmMain::Includefontsettings1Click()
{
    FIncludeFont = !FIncludeFont;
    UpdateOutputLength();
}

// Runs the colour dialog on a colour; gives the confirmed colour, or the one it opened on.
bool TfmMain::RunColorDialog(TColor &color)
{
    if (!ColorDialog) {
        // Made when first needed: it is the costliest part of the window to build.
        ColorDialog = new QColorDialog(this);
        ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
        ColorDialog->setOptions(QColorDialog::DontUseNativeDialog);
    }
    ColorDialog->setCurrentColor(ToQColor(color));
    const bool confirmed = ColorDialog->exec() == QDialog::Accepted;
    if (confirmed)
        color = FromQColor(ColorDialog->selectedColor());
    return confirmed;
}

void TfmMain::ChangeSwatchColor(TColor &field, TShape *swatch)
{
    TColor chosen = field;
    if (RunColorDialog(chosen))
        ComboBox1->setCurrentIndex(-1);
    field = chosen;
    swatch->SetBrushColor(field);
    edMainChange();
    PaintBox1->repaint();
}

void TfmMain::Color1Change(Qt::MouseButton)
{
    ChangeSwatchColor(FColor1, Shape1);
}

void TfmMain::Color2Change(Qt::MouseButton)
{
    ChangeSwatchColor(FColor2, Shape2);
}

void TfmMain::Color3Change(Qt::MouseButton)
{
    ChangeSwatchColor(FColor3, Shape3);
}

void TfmMain::Color4Change(Qt::MouseButton)
{
    ChangeSwatchColor(FColor4, Shape4);
}

void TfmMain::FormMouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton) {
        Font1Click();
        return;
    }
    TColor chosen = FBackground;
    RunColorDialog(chosen);
    FBackground = chosen;
    SetColor(FBackground);
    edMainChange();
}

// "B&ackground..." does what a left click on the preview does.
void TfmMain::Background1Click()
{
    FormMouseDown(Qt::LeftButton);
}

void TfmMain::Font1Click()
{
    if (!FontDialog1) {
        // Made when first needed: it reads the whole font list and the icon theme.
        FontDialog1 = new QFontDialog(this);
        FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
        FontDialog1->setOptions(QFontDialog::DontUseNativeDialog);
    }
    // The dialog opens on the font last confirmed in it; browsing and cancelling leaves that.
    // A stored name that is not installed ("Arial") is not in the dialog's list: it shows the
    // face that the name resolves to, which is what the preview draws with.
    const QFontInfo resolved(FFontDialogFont);
    QFont shown = FFontDialogFont;
    shown.setFamily(resolved.family());
    shown.setStyleName(resolved.styleName()); // "Book", not a "Normal" that the face lacks
    FontDialog1->setCurrentFont(shown);
    // A list that takes the focus back when the dialog shows picks its first row if none is
    // current, and a size that is not in the list (13 points) would turn into 6.
    if (QWidget *focused = FontDialog1->focusWidget())
        focused->clearFocus();
    const QFont before = FontDialog1->currentFont();
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    const QFont chosen = FontDialog1->selectedFont();

    // Only what the user changed in the dialog is taken: OK with no change keeps the font
    // exactly, and a new size alone keeps the stored name rather than that of its substitute.
    const bool newFace = chosen.family() != before.family();
    const bool newSize
        = chosen.pointSizeF() != before.pointSizeF() || chosen.pixelSize() != before.pixelSize();
    const bool newBold = chosen.bold() != before.bold();
    const bool newItalic = chosen.italic() != before.italic();
    QFont font = Font();
    QFont remembered = FFontDialogFont;
    for (QFont *target : { &font, &remembered }) {
        if (newSize && chosen.pixelSize() > 0)
            target->setPixelSize(chosen.pixelSize());
        if (newFace) {
            target->setFamily(chosen.family());
            target->setFixedPitch(chosen.fixedPitch());
        }
        if (newSize && chosen.pointSizeF() > 0)
            target->setPointSizeF(chosen.pointSizeF());
        if (newBold)
            target->setBold(chosen.bold());
        if (newItalic)
            target->setItalic(chosen.italic());
        target->setUnderline(chosen.underline());
        target->setStrikeOut(chosen.strikeOut());
    }
    FFontDialogFont = remembered;
    SetFont(font);
}

void TfmMain::About1Click()
{
    if (fmAbout)
        fmAbout->exec();
}
