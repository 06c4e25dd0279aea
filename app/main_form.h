// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Lumiweft's main window, fmMain.
//
// How the pieces fit:
//   edMain (the text) --> BuildColorSequence (gradient/) --> ComposePreviewFrame (preview/)
//       --> the preview area, the band of the window between the two toolbar docks;
//   "Copy to clipboard" --> BuildHtmlFragment, BuildClipboardDocument (export/) --> clipboard;
//   FormCreate / SaveSettings <--> TRegIniFile (settings/): the settings and the colour schemes;
//   AnimateWindow1 (animwnd/) turns minimize and restore into the window-system layer's commands.
//
// The form owns the whole state of the program (the fields below, its Color, its Font, its
// ShowHint and the text of edMain). Every change that alters the picture ends in edMainChange,
// the one routine that brings the text's characters and colours up to date and repaints the
// preview at once; the paint composes the whole frame from the state and puts it on the window.
//
// The handlers are grouped by subject over several files: main_form.cpp (the window, menu,
// docks, dialogs and options), main_placement.cpp (outer size, frame and size limits),
// main_preview.cpp (preview and blend-type selector), main_export.cpp (clipboard),
// main_settings.cpp (loading, saving, schemes).
#pragma once

#include "export/formats.h"
#include "gradient/gradient.h"
#include "gradient/perception.h"
#include "settings/schemes.h"

#include <optional>

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QMargins>
#include <QSize>
#include <memory>

class QAction;
class QKeySequence;
class QLabel;
class QStatusBar;
class QColorDialog;
class QComboBox;
class QLabel;
class QFontDialog;
class QMenu;
class QMenuBar;
class QPainter;
class QToolButton;
class TDock97;
class TPaintBox;
class TPreviewArea;
class TShape;
class TToolbar97;
class TToolbarSep97;
class TTextBox;
class TToolbarButton97;
class TMainWindowAnimation;
enum class TGlyph;

class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfmMain(QWidget *parent = nullptr);
    ~TfmMain() override;

    // --- Components, under their design names -------------------------------------------
    TDock97 *Dock971 = nullptr; // top toolbar area
    TDock97 *Dock972 = nullptr; // bottom toolbar area
    TToolbar97 *Toolbar971 = nullptr; // "Settings"
    TTextBox *edMain = nullptr; // the text, one line of any length
    TToolbarButton97 *ToolbarButton971 = nullptr; // Copy to Clipboard
    TToolbarSep97 *ToolbarSep977 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    TToolbarSep97 *ToolbarSep976 = nullptr;
    TToolbarButton97 *ToolbarButton972 = nullptr; // Add to schemes
    TToolbarButton97 *ToolbarButton973 = nullptr; // Remove from schemes
    TToolbarButton97 *ToolbarButton974 = nullptr; // Save settings
    TToolbarButton97 *ToolbarButton975 = nullptr; // Exit
    TToolbar97 *Toolbar972 = nullptr; // "Color"
    TShape *Shape1 = nullptr;
    TToolbarSep97 *ToolbarSep971 = nullptr;
    TShape *Shape2 = nullptr;
    TToolbarSep97 *ToolbarSep972 = nullptr;
    TShape *Shape3 = nullptr;
    TToolbarSep97 *ToolbarSep973 = nullptr;
    TShape *Shape4 = nullptr;
    TToolbarSep97 *ToolbarSep974 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TToolbarSep97 *ToolbarSep979 = nullptr;
    // Beyond the design: the contrast of the text against the background, live.
    QLabel *lbContrast = nullptr;

    QMenuBar *MainMenu1 = nullptr;
    QMenu *Blend1 = nullptr; // "&Lumiweft"
    QAction *Background1 = nullptr;
    QAction *Font1 = nullptr;
    QAction *Copytoclipboard1 = nullptr;
    QAction *N2 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Help1 = nullptr; // "&Help"
    QAction *ShowTooltips1 = nullptr;
    QAction *Confirmationsoff1 = nullptr;
    QAction *SaveSettingsonExit1 = nullptr;
    QAction *UselumiweftTag1 = nullptr;
    QAction *Includefontsettings1 = nullptr;
    QAction *N3 = nullptr;
    QAction *About1 = nullptr;
    // Beyond the design (main_access.cpp).
    QAction *PasteColours1 = nullptr; // "Paste &Colours" (Ctrl+Shift+V), Lumiweft menu
    QAction *BlendinOKLab1 = nullptr; // Help menu, an option like the five above
    QMenu *View1 = nullptr; // "&View"
    QMenu *ColourVision1 = nullptr; // "Colour &Vision": the preview as seen with a deficiency
    QAction *NormalVision1 = nullptr;
    QAction *Protanopia1 = nullptr;
    QAction *Deuteranopia1 = nullptr;
    QAction *Tritanopia1 = nullptr;
    QAction *Achromatopsia1 = nullptr;
    QAction *MarkLowContrast1 = nullptr;
    // Beyond the design (main_output.cpp): the output format and its options, in the Lumiweft menu.
    QMenu *OutputFormat1 = nullptr; // "Output &Format", one radio item per format
    QList<QAction *> OutputFormatItems; // in the order of OutputFormats()
    QAction *MergeEqualNeighbours1 = nullptr; // "Merge Equal Neighbours"
    QAction *ShowOutputLength1 = nullptr; // "Show Output &Length"
    // The length readout: made the first time it is wanted (a format other than font, or the
    // option), so that the window keeps its design layout until then.
    QStatusBar *StatusBar1 = nullptr;
    QLabel *OutputLength1 = nullptr;

    QColorDialog *ColorDialog = nullptr; // made at its first showing, then reused
    QFontDialog *FontDialog1 = nullptr; // made at its first showing, then reused
    std::unique_ptr<TMainWindowAnimation> AnimateWindow1;
    QImage Icon1, Icon2, Icon3, Icon4, Icon5; // pictures of the five blend types

    // The client area between the docks, where the preview shows (not a design component).
    TPreviewArea *Preview = nullptr;

    // --- State, in design order -----------------------------------------------------------
    TColor FBackground = 0;
    TColor FColor1 = DefaultColors[0];
    TColor FColor2 = DefaultColors[1];
    TColor FColor3 = DefaultColors[2];
    TColor FColor4 = DefaultColors[3];
    TBlendType FBlendType = btTwoColor;
    bool FConfirmationsOff = false;
    bool FSaveOnExit = false;
    TSchemeTable FSchemes;
    bool FIncludeFont = false;
    bool FUseTag = false;
    bool FClosing = false;
    // Beyond the design. FBlendSpace is stored (OKLAB); the other two change the picture only.
    TBlendSpace FBlendSpace = TBlendSpace::Srgb;
    TColorVision FColorVision = TColorVision::Normal;
    bool FMarkLowContrast = false;
    // Stored as OUTPUTFORMAT, MERGE and OUTPUTLENGTH.
    TOutputFormat FOutputFormat = TOutputFormat::Font;
    bool FMergeNeighbours = false;
    bool FShowOutputLength = false;
    // The font the font dialog opens on: the form's font as loaded, later the one last chosen in
    // the dialog. Kept here so that the dialog (and the font list it reads) waits for its first use.
    QFont FFontDialogFont;

    // What "Copy to clipboard" writes: the text, colours, font and options of now.
    TOutputDescription DescribeCurrentOutput() const;

    // --- Properties of the form ----------------------------------------------------------
    // Color: the preview's background, always set together with FBackground.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    // Font: the preview and export font only; it never restyles the menu or the toolbars.
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &font); // repaints the form, like a change of a form's Font
    // ShowHint: the tooltips option, followed by every control.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool on);
    // Placement of the outer frame (see Window geometry): Left, Top, Width, Height.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    // The client area: the window below the menu bar (the band between the docks included).
    int ClientWidth() const;
    int ClientHeight() const;

public slots:
    // --- Handlers, bound as in the design -------------------------------------------------
    void FormCreate();
    void FormClose(); // may throw when the save on exit fails: the window then stays open
    void FormMouseDown(Qt::MouseButton button);
    void FormPaint(QPainter &painter); // paints the client area with a freshly composed frame
    void FormResize();
    void WMGetMinMaxInfo(); // applies the size limits 512 x 152 .. the screen
    void Toolbar971DockChanged();
    void Toolbar972DockChanged();
    void edMainChange();
    void PutCodeOnClipboard();
    void ComboBox1Change();
    void ToolbarButton972Click();
    void ToolbarButton973Click();
    void SaveSettings();
    void ToolbarButton975Click();
    void Color1Change(Qt::MouseButton button);
    void Color2Change(Qt::MouseButton button);
    void Color3Change(Qt::MouseButton button);
    void Color4Change(Qt::MouseButton button);
    void PaintBox1MouseDown(Qt::MouseButton button);
    void PaintBox1Paint(QPainter &painter);
    void Background1Click();
    void Font1Click();
    void Exit1Click();
    void Help1Click();
    void ShowTooltips1Click();
    void Confirmationsoff1Click();
    void SaveSettingsonExit1Click();
    void UselumiweftTag1Click();
    void Includefontsettings1Click();
    void About1Click();
    void BlendinOKLab1Click();
    void PasteColours1Click();
    void ColourVisionClick(TColorVision vision);
    void MarkLowContrast1Click();
    void OutputFormatClick(TOutputFormat format);
    void MergeEqualNeighbours1Click();
    void ShowOutputLength1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void WriteSettings();
    void PaintFrame(QPainter &painter, const QImage &frame);
    // The frame for the form's state; with the text's characters and colour sequence when the
    // caller has made them already.
    QImage ComposeFrame(const std::vector<qsizetype> *bounds = nullptr,
        const std::vector<TCharColor> *sequence = nullptr) const;

    void CreateComponents();
    void CreateMenu();
    void CreateToolbars();
    void CreateDialogs();
    void CreateAccessMenu(); // main_access.cpp: the items beyond the design
    void CreateAccess(); // names, descriptions and focus order of the controls
    // The contrast readout and the swatches' names, from the state; with the text's colour sequence
    // for its `length` characters when the caller has made it already.
    void UpdateAccess(const std::vector<TCharColor> *sequence = nullptr, std::int32_t length = 0);
    // The WCAG minimum for the form's font: 3 for large text, 4.5 otherwise.
    double ContrastThreshold() const;
    void CreateOutputMenu(); // main_output.cpp
    void ShowOutputChoices(); // the check marks of the output items, from the state
    // The length readout, from the state: shown (and measured) only when a format other than font
    // or the option asks for it.
    void UpdateOutputLength();

    TColor FColor = 0;
    QFont FFont;
    bool FShowHint = true;
    // The text's characters and their colour sequence, made from the state: what the preview and
    // the contrast readout are drawn from. Kept with what they were made from, and brought up to
    // date only when that has changed; a new text is split from the characters of the one before
    // rather than again from the start.
    struct TCharacterColours {
        QString Text;
        std::vector<qsizetype> Bounds { 0 }; // CharacterBounds(Text)
        std::int32_t Length = 0; // the characters coloured
        struct TColouring {
            TColor Colors[4];
            TBlendType BlendType;
            TBlendSpace Space;
            bool operator==(const TColouring &) const = default;
        };
        std::optional<TColouring> ColouredFor; // what Sequence was made for, when it is up to date
        std::vector<TCharColor> Sequence;
    };
    const TCharacterColours &CurrentCharacters();
    TCharacterColours FCharacters;

    // Building the design.
    QAction *AddMenuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
        void (TfmMain::*handler)());
    QAction *AddMenuSeparator(QMenu *menu, const char *name);
    TToolbarSep97 *AddSeparator(TToolbar97 *toolbar, const char *name, bool blank);
    TToolbarButton97 *AddButton(TToolbar97 *toolbar, const char *name, TGlyph glyph, int width,
        const QString &hint, void (TfmMain::*handler)());
    TShape *AddSwatch(TToolbar97 *toolbar, const char *name, const QString &hint,
        void (TfmMain::*handler)(Qt::MouseButton));
    std::unique_ptr<TDock97> FDockOwners[2];

    // The colour dialog on a colour: true and the new colour when the user confirms it.
    bool RunColorDialog(TColor &color);
    void ChangeSwatchColor(TColor &field, TShape *swatch);

    // Placement: the outer size is kept in step with the frame the window manager adds.
    void PlaceAsDesigned(); // the design's position and outer size, with their limits
    QMargins FrameMargins() const;
    void ApplyOuterSize();
    void FollowFrame();
    QSize FOuterSize;
    QMargins FAppliedMargins;
    bool FFrameKnown = false;
    // Where the compositor places every window itself and tells no client where (Wayland),
    // the position loaded, kept unchanged for the next session that can place the window.
    std::optional<QPoint> FKeptPosition;
    // Out of maximizing, until the frame of the restored window has come; meanwhile the limits
    // are worked out from the frame last seen on a window that was not maximized.
    bool FLeavingMaximized = false;
    QMargins FNormalMargins;
    QMargins FFillingMargins; // the frame last seen on the window maximized
};

// The one instance, reachable from the start of its construction.
extern TfmMain *fmMain;

// A modal box (the About box, the confirmation dialog) that the window manager minimizes on its
// own would leave the main window blocked with nothing on screen to bring the box back: the
// program is minimized with it, and comes back whole when its main window is restored.
void MinimizeTheProgramWith(const QWidget *box);
