// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Loading and saving the settings, and the colour schemes of the list.
#include "app/dialog.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/widgets.h"
#include "export/font_name.h"
#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {
int PointSize(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return font.pixelSize() > 0 ? (font.pixelSize() * 72 + 48) / 96 : 10;
}

const char *const ConfirmationText = QT_TRANSLATE_NOOP("TfmMain",
    "This will save window positions, colors, link status, font settings, current text, and all "
    "schemes.\r\n\r\nAre you sure you want to do this?");
} // namespace

void TfmMain::FormCreate()
{
    FClosing = false;
    TRegIniFile store;
    QStringList problems = store.OpenProblems();
    QStringList valueErrors;

    TSettingsValues current;
    current.Left = Left();
    current.Top = Top();
    current.Width = Width();
    current.Height = Height();
    current.FontName = Font().family();
    current.FontSize = PointSize(Font());
    current.FontBold = Font().bold();
    current.FontItal = Font().italic();
    const TSettingsValues values = ReadSettingsSection(store, current, valueErrors);

    FConfirmationsOff = values.NoShow;
    SetShowHint(values.Tooltips);
    FIncludeFont = values.IncludeFont;
    FUseTag = values.LumiweftTag;
    FSaveOnExit = values.SaveOnExit;
    FBlendSpace = values.OkLab ? TBlendSpace::OkLab : TBlendSpace::Srgb;
    // A name this version does not know (a later one's format, or a typing error) means font.
    const TFormatRow *format = FindOutputFormat(values.OutputFormat.toStdString());
    FOutputFormat = format ? format->Format : TOutputFormat::Font;
    FMergeNeighbours = values.Merge;
    FShowOutputLength = values.OutputLength;

    SetLeft(values.Left);
    SetTop(values.Top);
    SetWidth(values.Width);
    SetHeight(values.Height);

    if (edMain->maxLength() < values.Text.size())
        edMain->setMaxLength(static_cast<int>(values.Text.size()));
    edMain->setText(values.Text); // redraws the preview

    FBackground = values.ColorB;
    FColor1 = values.Color1;
    FColor2 = values.Color2;
    FColor3 = values.Color3;
    FColor4 = values.Color4;
    FBlendType = values.Link;

    QFont font = Font();
    if (!values.FontName.isEmpty())
        font.setFamily(LimitedFontName(values.FontName));
    if (values.FontSize > 0)
        font.setPointSize(values.FontSize);
    if (values.FontBold)
        font.setBold(true);
    if (values.FontItal)
        font.setItalic(true);
    SetFont(font);

    LoadSchemes(store, FSchemes, valueErrors);
    {
        // Filling the list is no choice of the user's: no ComboBox1Change, and no selection
        // (QComboBox would select the first item added).
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        for (int slot = 0; slot < FSchemes.Count(); ++slot)
            ComboBox1->addItem(FSchemes.Names[static_cast<std::size_t>(slot)]);
        ComboBox1->setCurrentIndex(-1);
    }

    edMain->setFocus();
    FFontDialogFont = Font();
    Shape1->SetBrushColor(FColor1);
    Shape2->SetBrushColor(FColor2);
    Shape3->SetBrushColor(FColor3);
    Shape4->SetBrushColor(FColor4);
    SetColor(FBackground);
    ShowOutputChoices();
    UpdateOutputLength();
    UpdateAccess();

    // Whatever could not be read stays in a copy of the file, so that a save cannot lose it.
    if (!valueErrors.isEmpty())
        store.KeepAside();
    problems += valueErrors;
    if (problems.isEmpty())
        return;
    if (!store.KeptAsideFileName().isEmpty())
        problems << tr("The settings file as it was is kept as %1.").arg(store.KeptAsideFileName());
    // The window is being made: the box comes once it is on the screen behind it.
    QTimer::singleShot(0, this, [problems] { ShowErrorBox(problems.join(u'\n')); });
}

void TfmMain::FormClose()
{
    FClosing = true;
    if (FSaveOnExit)
        SaveSettings(); // a failure throws, and the window stays open
}

void TfmMain::SaveSettings()
{
    if (!FConfirmationsOff && !FClosing) {
        if (!fmDialog)
            return;
        fmDialog->setWindowTitle(tr("Confirm Action"));
        fmDialog->txMainText->setText(tr(ConfirmationText));
        fmDialog->cbNoShow->setChecked(false);
        if (fmDialog->exec() != 1)
            return;
        if (fmDialog->cbNoShow->isChecked())
            FConfirmationsOff = true;
    }
    WriteSettings();
}

void TfmMain::WriteSettings()
{
    TRegIniFile store;
    TSettingsValues values;
    values.NoShow = FConfirmationsOff;
    values.Tooltips = ShowHint();
    values.SaveOnExit = FSaveOnExit;
    values.IncludeFont = FIncludeFont;
    values.LumiweftTag = FUseTag;
    values.Left = Left();
    values.Top = Top();
    values.Width = Width();
    values.Height = Height();
    values.Text = edMain->text();
    values.ColorB = FBackground;
    values.Color1 = FColor1;
    values.Color2 = FColor2;
    values.Color3 = FColor3;
    values.Color4 = FColor4;
    values.Link = FBlendType;
    values.FontName = Font().family();
    values.FontSize = PointSize(Font());
    values.FontBold = Font().bold();
    values.FontItal = Font().italic();
    values.OkLab = FBlendSpace == TBlendSpace::OkLab;
    values.OutputFormat = QString::fromLatin1(FormatRow(FOutputFormat).Name);
    values.Merge = FMergeNeighbours;
    values.OutputLength = FShowOutputLength;
    WriteSettingsSection(store, values);
    WriteSchemes(store, FSchemes);
    store.Commit();
}

void TfmMain::ComboBox1Change()
{
    const int slot = ComboBox1->currentIndex();
    if (slot < 0 || slot >= FSchemes.Count())
        return;
    const auto s = static_cast<std::size_t>(slot);
    FColor1 = FSchemes.FirstColors[s];
    FColor2 = FSchemes.SecondColors[s];
    FColor3 = FSchemes.ThirdColors[s];
    FColor4 = FSchemes.FourthColors[s];
    FBlendType = FSchemes.BlendTypes[s];
    Shape1->SetBrushColor(FColor1);
    Shape2->SetBrushColor(FColor2);
    Shape3->SetBrushColor(FColor3);
    Shape4->SetBrushColor(FColor4);
    edMainChange();
    PaintBox1->repaint();
}

void TfmMain::ToolbarButton972Click()
{
    const QString name = edMain->text();
    if (name.isEmpty()) {
        ShowWarningBox(tr("Cannot add scheme with a blank name."));
        return;
    }
    if (FSchemes.Add(name, FColor1, FColor2, FColor3, FColor4, FBlendType) < 0) {
        ShowWarningBox(tr("Too many color schemes.  Gee whiz.  There's no need to have 256 of these "
                          "things.  Do yourself a favor and press the red minus sign a lot.  Thanks."));
        return;
    }
    const int selected = ComboBox1->currentIndex();
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->addItem(name);
    ComboBox1->setCurrentIndex(selected);
}

void TfmMain::ToolbarButton973Click()
{
    const int slot = ComboBox1->currentIndex();
    if (slot < 0)
        return;
    FSchemes.Remove(slot);
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->removeItem(slot);
    ComboBox1->setCurrentIndex(-1);
}
