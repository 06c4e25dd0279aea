// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The output format beyond the design: the "Output Format" submenu and its two options in the
// Lumiweft menu, the description of the output that "Copy to clipboard" writes, and the live
// readout of its length in a status bar that exists only once it is wanted.
#include "app/application.h"
#include "app/main_form.h"
#include "app/text_box.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <string>

// Offers the choice of output format and two options as menu items, and keeps their check marks
// and a length readout in step with the form's fields. Each click handler changes its field first,
// then calls ShowOutputChoices for the marks and UpdateOutputLength for the readout, so the fields
// decide and the items only mirror them. Blend1 and N2 must exist before the menu is built,
// because everything is inserted in front of N2. The readout measures the description that
// DescribeCurrentOutput gathers from the form's state.
void TfmMain::CreateOutputMenu()
{
    // Between "Copy to clipboard" and the separator above "Exit".
    OutputFormat1 = new QMenu(tr("Output &Format"), Blend1);
    OutputFormat1->setObjectName(QStringLiteral("OutputFormat1"));
    Blend1->insertMenu(N2, OutputFormat1);
    auto *formats = new QActionGroup(OutputFormat1);
    for (const TFormatRow &row : OutputFormats()) {
        // The copy into a std::string gives tr() a null-terminated caption; it lives until the
        // statement ends.
        QAction *item = OutputFormat1->addAction(tr(std::string(row.Caption).c_str()));
        item->setObjectName(QString::fromLatin1(row.Name));
        item->setCheckable(true);
        formats->addAction(item);
        const TOutputFormat format = row.Format;
        connect(item, &QAction::triggered, this,
            [this, format] { RunHandler([this, format] { OutputFormatClick(format); }); });
        OutputFormatItems << item;
    }
    // The item is taken by reference so that the form's own pointer is set. The connected lambda
    // outlives this call, so it copies the handler instead of referring to it.
    const auto addOption
        = [&](QAction *&item, const char *name, const QString &caption, void (TfmMain::*handler)()) {
              item = new QAction(caption, Blend1);
              item->setObjectName(QLatin1String(name));
              item->setCheckable(true);
              Blend1->insertAction(N2, item);
              connect(item, &QAction::triggered, this,
                  [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
          };
    addOption(MergeEqualNeighbours1, "MergeEqualNeighbours1", tr("Merge Equal Neighbours"),
        &TfmMain::MergeEqualNeighbours1Click);
    addOption(
        ShowOutputLength1, "ShowOutputLength1", tr("Show Output &Length"), &TfmMain::ShowOutputLength1Click);
    // Refreshed at each opening too, so the marks follow fields that changed without a click here.
    connect(Blend1, &QMenu::aboutToShow, this, [this] { ShowOutputChoices(); });
    ShowOutputChoices();
}

void TfmMain::ShowOutputChoices()
{
    // Items and formats are matched by index, so OutputFormatItems must keep the order of
    // OutputFormats().
    for (qsizetype k = 0; k < OutputFormatItems.size(); ++k)
        OutputFormatItems[k]->setChecked(
            OutputFormats()[static_cast<std::size_t>(k)].Format == FOutputFormat);
    MergeEqualNeighbours1->setChecked(FMergeNeighbours);
    ShowOutputLength1->setChecked(FShowOutputLength);
}

void TfmMain::OutputFormatClick(TOutputFormat format)
{
    FOutputFormat = format;
    ShowOutputChoices();
    UpdateOutputLength();
}

void TfmMain::MergeEqualNeighbours1Click()
{
    // The field is flipped without reading the item's check mark; ShowOutputChoices then sets the
    // mark from it.
    FMergeNeighbours = !FMergeNeighbours;
    ShowOutputChoices();
    UpdateOutputLength();
}

void TfmMain::ShowOutputLength1Click()
{
    FShowOutputLength = !FShowOutputLength;
    ShowOutputChoices();
    UpdateOutputLength();
}

TOutputDescription TfmMain::DescribeCurrentOutput() const
{
    const QFont &font = Font();
    TOutputOptions options;
    options.Colors[0] = FColor1;
    options.Colors[1] = FColor2;
    options.Colors[2] = FColor3;
    options.Colors[3] = FColor4;
    options.Blend = FBlendType;
    options.Space = FBlendSpace;
    options.FontName = font.family();
    // Qt gives -1 here for a font whose size was set in pixels.
    options.FontSize = font.pointSize();
    options.Bold = font.bold();
    options.Italic = font.italic();
    options.IncludeFont = FIncludeFont;
    options.UseTag = FUseTag;
    options.Merge = FMergeNeighbours;
    // The chosen format is not part of the description; it is passed separately when measuring.
    // Without a text box the text counts as empty.
    return DescribeOutput(edMain ? edMain->text() : QString(), options);
}

void TfmMain::UpdateOutputLength()
{
    // With the font format and the option off, nothing is measured; any other format shows the
    // readout even with the option off.
    const bool wanted = FShowOutputLength || FOutputFormat != TOutputFormat::Font;
    if (!wanted) {
        if (StatusBar1)
            StatusBar1->hide();
        return;
    }
    // Bar and label are made together, once, so a non-null StatusBar1 means OutputLength1 can be
    // used below.
    if (!StatusBar1) {
        StatusBar1 = new QStatusBar(this);
        StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
        StatusBar1->setSizeGripEnabled(false);
        OutputLength1 = new QLabel(StatusBar1);
        OutputLength1->setObjectName(QStringLiteral("OutputLength1"));
        StatusBar1->addWidget(OutputLength1, 1);
        setStatusBar(StatusBar1);
    }
    const TOutputLength length = MeasureOutput(DescribeCurrentOutput(), FOutputFormat);
    const TFormatRow &row = FormatRow(FOutputFormat);
    OutputLength1->setText(tr("%1: %2 characters, %3 bytes")
                               .arg(QString::fromLatin1(row.Name))
                               .arg(length.CodePoints)
                               .arg(length.Bytes));
    OutputLength1->setAccessibleName(tr("Output length"));
    // Needed on later calls, when the bar may have been hidden above.
    StatusBar1->show();
}
