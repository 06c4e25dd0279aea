// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the window offers beyond its design for readers of every kind: blending in OKLab, the
// contrast of the text against the background (a live readout and, on request, marks in the
// preview), the preview as seen with a colour-vision deficiency, and the names, descriptions and
// focus order that keyboard and screen-reader users need.
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"
#include "app/widgets.h"

#include "export/decode.h"
#include "text/characters.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A ratio as the readout shows it: two decimals, cut rather than rounded, so that a failing
// 4.4999 never reads as 4.50.
QString RatioText(double ratio)
{
    return QString::number(std::floor(ratio * 100) / 100, 'f', 2) + QStringLiteral(":1");
}

QString HexText(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

double PointSizeOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 10.0;
}

} // namespace

void TfmMain::CreateAccessMenu()
{
    // Reading one of our outputs back, beside the command that makes it.
    PasteColours1 = new QAction(tr("Paste &Colours"), Blend1);
    PasteColours1->setObjectName(QStringLiteral("PasteColours1"));
    PasteColours1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    PasteColours1->setShortcutContext(Qt::ApplicationShortcut);
    Blend1->insertAction(N2, PasteColours1);
    connect(
        PasteColours1, &QAction::triggered, this, [this] { RunHandler([this] { PasteColours1Click(); }); });

    // An option of the Help menu, beside the five of the design, before the separator.
    BlendinOKLab1 = new QAction(tr("Blend in &OKLab"), Help1);
    BlendinOKLab1->setObjectName(QStringLiteral("BlendinOKLab1"));
    BlendinOKLab1->setCheckable(true);
    Help1->insertAction(N3, BlendinOKLab1);
    connect(
        BlendinOKLab1, &QAction::triggered, this, [this] { RunHandler([this] { BlendinOKLab1Click(); }); });

    View1 = new QMenu(tr("&View"), MainMenu1);
    View1->setObjectName(QStringLiteral("View1"));
    MainMenu1->insertMenu(Help1->menuAction(), View1);
    ColourVision1 = View1->addMenu(tr("Colour &Vision"));
    ColourVision1->setObjectName(QStringLiteral("ColourVision1"));
    auto *visions = new QActionGroup(ColourVision1);
    const auto addVision
        = [&](QAction *&item, const char *name, const QString &caption, TColorVision vision) {
              item = ColourVision1->addAction(caption);
              item->setObjectName(QLatin1String(name));
              item->setCheckable(true);
              visions->addAction(item);
              connect(item, &QAction::triggered, this,
                  [this, vision] { RunHandler([this, vision] { ColourVisionClick(vision); }); });
          };
    addVision(NormalVision1, "NormalVision1", tr("&Normal Vision"), TColorVision::Normal);
    addVision(Protanopia1, "Protanopia1", tr("&Protanopia (no red cones)"), TColorVision::Protanopia);
    addVision(
        Deuteranopia1, "Deuteranopia1", tr("&Deuteranopia (no green cones)"), TColorVision::Deuteranopia);
    addVision(Tritanopia1, "Tritanopia1", tr("&Tritanopia (no blue cones)"), TColorVision::Tritanopia);
    addVision(
        Achromatopsia1, "Achromatopsia1", tr("&Achromatopsia (no colour)"), TColorVision::Achromatopsia);
    NormalVision1->setChecked(true);
    MarkLowContrast1 = View1->addAction(tr("&Mark Low Contrast"));
    MarkLowContrast1->setObjectName(QStringLiteral("MarkLowContrast1"));
    MarkLowContrast1->setCheckable(true);
    connect(MarkLowContrast1, &QAction::triggered, this,
        [this] { RunHandler([this] { MarkLowContrast1Click(); }); });
}

// The clipboard's text read back: a record gives the text, the four colours and the blend type;
// any other output of ours its text, with its first and last characters' colours as Color 1 and
// Color 3 and the two-colour blend; anything else its plain text, the colours as they are. An
// empty clipboard changes nothing.
void TfmMain::PasteColours1Click()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return;
    QByteArray bytes;
    if (mime->hasFormat(QStringLiteral("text/plain")))
        bytes = mime->text().toUtf8();
    if (bytes.isEmpty() && mime->hasHtml())
        bytes = mime->html().toUtf8();
    if (bytes.isEmpty())
        return;
    const TDecodedOutput decoded = DecodeOutput(bytes);
    QString text = decoded.Text;
    if (decoded.Record) {
        text = decoded.Record->Text;
        FColor1 = decoded.Record->Colors[0];
        FColor2 = decoded.Record->Colors[1];
        FColor3 = decoded.Record->Colors[2];
        FColor4 = decoded.Record->Colors[3];
        FBlendType = decoded.Record->Blend;
    } else if (decoded.Format && !decoded.Characters.empty()) {
        FColor1 = decoded.Characters.front().Color;
        FColor3 = decoded.Characters.back().Color;
        FBlendType = btTwoColor;
    }
    const bool coloured = decoded.Record || (decoded.Format && !decoded.Characters.empty());
    if (coloured) {
        // The colours no longer stand for a saved scheme.
        ComboBox1->setCurrentIndex(-1);
        Shape1->SetBrushColor(FColor1);
        Shape2->SetBrushColor(FColor2);
        Shape3->SetBrushColor(FColor3);
        Shape4->SetBrushColor(FColor4);
        PaintBox1->repaint();
    }
    if (edMain->maxLength() < text.size())
        edMain->setMaxLength(
            static_cast<int>(std::min<qsizetype>(text.size(), std::numeric_limits<int>::max())));
    if (edMain->text() == text)
        edMainChange(); // no change of the text to redraw by
    else
        edMain->setText(text);
}

void TfmMain::BlendinOKLab1Click()
{
    FBlendSpace = FBlendSpace == TBlendSpace::OkLab ? TBlendSpace::Srgb : TBlendSpace::OkLab;
    BlendinOKLab1->setChecked(FBlendSpace == TBlendSpace::OkLab);
    edMainChange();
}

void TfmMain::ColourVisionClick(TColorVision vision)
{
    FColorVision = vision;
    edMainChange();
}

void TfmMain::MarkLowContrast1Click()
{
    FMarkLowContrast = !FMarkLowContrast;
    MarkLowContrast1->setChecked(FMarkLowContrast);
    edMainChange();
}

namespace {
QString BlendTypeName(TBlendType type)
{
    static const char *const names[] = { QT_TRANSLATE_NOOP("TfmMain", "two colors, Color 1 to Color 3"),
        QT_TRANSLATE_NOOP("TfmMain", "fan out, Color 1 to Color 3 and Color 4"),
        QT_TRANSLATE_NOOP("TfmMain", "interleaved, Color 1 to Color 3 and Color 2 to Color 4"),
        QT_TRANSLATE_NOOP("TfmMain", "fan in, Color 1 and Color 2 to Color 3"),
        QT_TRANSLATE_NOOP("TfmMain", "three colors, Color 1 to Color 2 to Color 3") };
    if (type >= btTwoColor && type <= btThreeColor)
        return QCoreApplication::translate("TfmMain", names[type]);
    return QCoreApplication::translate("TfmMain", "unknown (%1), coloured as interleaved").arg(type);
}
} // namespace

void TfmMain::CreateAccess()
{
    InstallControlAccessibility();
    // Names and descriptions as assistive technology reads them; the hints stay the tooltips.
    const auto describe = [](QWidget *control, const QString &name, const QString &description) {
        control->setAccessibleName(name);
        control->setAccessibleDescription(description);
    };
    describe(edMain, tr("Text"), tr("Type your text here"));
    describe(ToolbarButton971, tr("Copy to Clipboard"),
        tr("Puts the coloured text on the clipboard as HTML (Ctrl+C)"));
    describe(ComboBox1, tr("Scheme"), tr("Select a saved scheme"));
    describe(ToolbarButton972, tr("Add to schemes"),
        tr("Keeps the colours and blend type under the name typed in the text box"));
    describe(ToolbarButton973, tr("Remove from schemes"), tr("Removes the selected scheme"));
    describe(ToolbarButton974, tr("Save settings"), tr("Stores the settings and the schemes"));
    describe(ToolbarButton975, tr("Exit"), tr("Closes Lumiweft (Ctrl+X)"));
    for (TShape *swatch : { Shape1, Shape2, Shape3, Shape4 })
        swatch->setAccessibleDescription(tr("Space or Enter chooses the colour"));
    PaintBox1->setFocusPolicy(Qt::TabFocus);
    PaintBox1->setAccessibleDescription(
        tr("Space or Enter steps to the next blend type, Shift+Space to the previous one"));

    // The design's order (the text box, then the scheme list), then the other controls of the
    // "Settings" toolbar and those of the "Color" toolbar, left to right.
    QWidget *order[] = { edMain, ComboBox1, ToolbarButton971, ToolbarButton972, ToolbarButton973,
        ToolbarButton974, ToolbarButton975, Shape1, Shape2, Shape3, Shape4, PaintBox1 };
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);

    lbContrast = new QLabel(Toolbar972);
    lbContrast->setObjectName(QStringLiteral("lbContrast"));
    lbContrast->setToolTip(QStringLiteral(
        "The lowest contrast of any character against the background, and how many characters fall below "
        "the WCAG minimum (4.5:1, or 3:1 for text of 18 points, or 14 points bold, and larger)"));
    lbContrast->setContentsMargins(4, 0, 4, 0);
    lbContrast->setMinimumWidth(
        lbContrast->fontMetrics().horizontalAdvance(tr("Contrast 10.00:1, 99999 below 4.5:1")) + 8);
    lbContrast->setAccessibleName(tr("Contrast"));
    Toolbar972->addWidget(lbContrast);
}

void TfmMain::UpdateAccess(const std::vector<TCharColor> *sequence, std::int32_t length)
{
    if (!lbContrast || !edMain)
        return;
    if (!sequence) {
        const TCharacterColours &characters = CurrentCharacters();
        sequence = &characters.Sequence;
        length = characters.Length;
    }
    const double threshold = ContrastThreshold();
    const TContrastReport report = CheckContrast(*sequence, length, FBackground, threshold);
    const QString readout = report.Characters == 0
        ? tr("Contrast: no text")
        : tr("Contrast %1, %2 below %3")
              .arg(RatioText(report.Lowest))
              .arg(report.Below)
              .arg(threshold == 3.0 ? QStringLiteral("3:1") : QStringLiteral("4.5:1"));
    // Set only when they change: each change is an event that a screen reader hears.
    if (lbContrast->text() != readout) {
        lbContrast->setText(readout);
        lbContrast->setAccessibleDescription(readout);
    }

    // The swatches say which colour they hold; the selector says its blend type.
    const auto name = [](QWidget *control, const QString &text) {
        if (control && control->accessibleName() != text)
            control->setAccessibleName(text);
    };
    const std::pair<TShape *, TColor> swatches[]
        = { { Shape1, FColor1 }, { Shape2, FColor2 }, { Shape3, FColor3 }, { Shape4, FColor4 } };
    for (const auto &[swatch, color] : swatches)
        if (swatch)
            name(swatch, swatch->toolTip() + QStringLiteral(", ") + HexText(color));
    name(PaintBox1, tr("Blend type: ") + BlendTypeName(FBlendType));
}

double TfmMain::ContrastThreshold() const
{
    return RequiredContrast(PointSizeOf(Font()), Font().bold());
}
