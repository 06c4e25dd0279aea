// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Loading and saving the settings, and the colour schemes of the list.
#include "app/dialog.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "export/font_name.h"
#include "settings/regini.h"
#include "settings/schemes.h"
#include "settings/settings_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

#include <functional>
#include <vector>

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

// Where the form holds a stored value: Snapshot reads it for a save, Apply sets it on loading.
struct TFormBinding {
    std::function<void(const TfmMain &, TSettingsValues &)> Snapshot;
    std::function<void(TfmMain &, const TSettingsValues &)> Apply;
};

// A value the form keeps in a field as it is stored.
template<typename T> TFormBinding Field(T TSettingsValues::*stored, T TfmMain::*held)
{
    return { [=](const TfmMain &form, TSettingsValues &values) { values.*stored = form.*held; },
        [=](TfmMain &form, const TSettingsValues &values) { form.*held = values.*stored; } };
}

// A value the form reads and sets through a property.
template<typename T, typename Getter, typename Setter>
TFormBinding Property(T TSettingsValues::*stored, Getter get, Setter set)
{
    return { [=](const TfmMain &form, TSettingsValues &values) { values.*stored = (form.*get)(); },
        [=](TfmMain &form, const TSettingsValues &values) { (form.*set)(values.*stored); } };
}

// Every stored value on the form's side, in the order loading sets them. The font's four values
// are one row, so that loading sets the font once.
const std::vector<TFormBinding> &FormBindings()
{
    using S = TSettingsValues;
    static const std::vector<TFormBinding> bindings {
        Field(&S::NoShow, &TfmMain::FConfirmationsOff),
        Property(&S::Tooltips, &TfmMain::ShowHint, &TfmMain::SetShowHint),
        Field(&S::IncludeFont, &TfmMain::FIncludeFont),
        Field(&S::LumiweftTag, &TfmMain::FUseTag),
        Field(&S::SaveOnExit, &TfmMain::FSaveOnExit),
        { [](const TfmMain &form, S &values) { values.OkLab = form.FBlendSpace == TBlendSpace::OkLab; },
            [](TfmMain &form, const S &values) {
                form.FBlendSpace = values.OkLab ? TBlendSpace::OkLab : TBlendSpace::Srgb;
            } },
        { [](const TfmMain &form, S &values) {
             values.OutputFormat = QString::fromLatin1(FormatRow(form.FOutputFormat).Name);
         },
            [](TfmMain &form, const S &values) {
                // A name this version does not know (a later one's format, or a typing error)
                // means font.
                const TFormatRow *format = FindOutputFormat(values.OutputFormat.toStdString());
                form.FOutputFormat = format ? format->Format : TOutputFormat::Font;
            } },
        Field(&S::Merge, &TfmMain::FMergeNeighbours),
        Field(&S::OutputLength, &TfmMain::FShowOutputLength),
        Property(&S::Left, &TfmMain::Left, &TfmMain::SetLeft),
        Property(&S::Top, &TfmMain::Top, &TfmMain::SetTop),
        Property(&S::Width, &TfmMain::Width, &TfmMain::SetWidth),
        Property(&S::Height, &TfmMain::Height, &TfmMain::SetHeight),
        { [](const TfmMain &form, S &values) { values.Text = form.edMain->text(); },
            [](TfmMain &form, const S &values) {
                if (form.edMain->maxLength() < values.Text.size())
                    form.edMain->setMaxLength(static_cast<int>(values.Text.size()));
                form.edMain->setText(values.Text); // redraws the preview
            } },
        Field(&S::ColorB, &TfmMain::FBackground),
        Field(&S::Color1, &TfmMain::FColor1),
        Field(&S::Color2, &TfmMain::FColor2),
        Field(&S::Color3, &TfmMain::FColor3),
        Field(&S::Color4, &TfmMain::FColor4),
        Field(&S::Link, &TfmMain::FBlendType),
        { [](const TfmMain &form, S &values) {
             values.FontName = form.Font().family();
             values.FontSize = PointSize(form.Font());
             values.FontBold = form.Font().bold();
             values.FontItal = form.Font().italic();
         },
            [](TfmMain &form, const S &values) {
                QFont font = form.Font();
                if (!values.FontName.isEmpty())
                    font.setFamily(LimitedFontName(values.FontName));
                if (values.FontSize > 0)
                    font.setPointSize(values.FontSize);
                if (values.FontBold)
                    font.setBold(true);
                if (values.FontItal)
                    font.setItalic(true);
                form.SetFont(font);
            } },
    };
    return bindings;
}

TSettingsValues SettingsSnapshot(const TfmMain &form)
{
    TSettingsValues values;
    for (const TFormBinding &binding : FormBindings())
        binding.Snapshot(form, values);
    return values;
}

void ApplySettings(TfmMain &form, const TSettingsValues &values)
{
    for (const TFormBinding &binding : FormBindings())
        binding.Apply(form, values);
}
} // namespace

void TfmMain::FormCreate()
{
    FClosing = false;
    TRegIniFile store;
    QStringList problems = store.OpenProblems();
    QStringList valueErrors;

    // The placement and the font default to what the form holds now.
    ApplySettings(*this, ReadSettingsSection(store, SettingsSnapshot(*this), valueErrors));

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
    WriteSettingsSection(store, SettingsSnapshot(*this));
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
