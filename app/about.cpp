// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/about.h"

#include "app/glyph_icons.h"
#include "app/main_form.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <utility>

// Builds and lays out a small fixed-size dialog with an icon, eight text lines, a rule and one
// button. The constructor sets up only the window itself; the controls are made on the first
// showing, and every showing lays them out again, so a changed font or text width is taken in. The
// button closes the box, plain Escape is swallowed, and minimizing the visible box is passed on to
// the program.
TfmAbout *fmAbout = nullptr;

namespace {
QLabel *AddLabel(QWidget *parent, const char *name, int left, int top, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}
} // namespace

TfmAbout::TfmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(tr("About"));
    // Set before any label exists: the children inherit this font, and their measured sizes depend
    // on it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    setFixedSize(295, 214);
    // First shown at its design place on the screen; later where it was last.
    move(300, 174);
}

void TfmAbout::CreateControls()
{
    // Button1 doubles as the mark that the controls exist, so later showings keep the first set.
    if (Button1)
        return;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 33, 33);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(ApplicationIcon().pixmap(QSize(32, 32), devicePixelRatioF()));

    const QChar quote(u'"');
    Label1
        = AddLabel(this, "Label1", 48, 8, tr("Lumiweft - version %1").arg(QStringLiteral(LUMIWEFT_VERSION)));
    // The quotation runs over two labels: the opening mark is here, the closing one on Label4,
    // both outside the translated text.
    Label3 = AddLabel(this, "Label3", 48, 80, quote + tr("The only application whose icon took"));
    Label4 = AddLabel(this, "Label4", 48, 96, tr("  longer to make than the program itself.") + quote);

    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(216, 184, 73, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfmAbout::Button1Click);

    Label5 = AddLabel(this, "Label5", 48, 24, tr("Copyright (C) 2026 Quillmere"));
    Label2 = AddLabel(this, "Label2", 48, 64, tr("Previously billed as:"));
    Label6 = AddLabel(this, "Label6", 48, 120, tr("Now known as:"));
    Label7 = AddLabel(this, "Label7", 48, 136, quote + tr("Yet another application whose functionality"));
    Label8 = AddLabel(this, "Label8", 48, 152, tr("  has far exceeded its design specifications.") + quote);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(48, 176, 241, 2);
    Button1->setFocus();
}

void TfmAbout::setVisible(bool visible)
{
    // LayOut dereferences the labels and the button, so creation must come first; both run before
    // the base class shows the box, which therefore appears at its final size.
    if (visible) {
        CreateControls();
        LayOut();
    }
    QDialog::setVisible(visible);
}

// The design's places, grown where the font needs more room: a line taller than the design's
// 16 pixels pushes the lines below it down, a line longer than the box widens it, and the
// bevel, the button and the box follow. Nothing ever gets smaller than in the design.
void TfmAbout::LayOut()
{
    // Must stay in top-to-bottom order, since each line is placed from the one before it.
    const std::pair<QLabel *, int> lines[] = { { Label1, 8 }, { Label5, 24 }, { Label2, 64 }, { Label3, 80 },
        { Label4, 96 }, { Label6, 120 }, { Label7, 136 }, { Label8, 152 } };
    int shift = 0;
    int right = 0;
    int previousDesign = 0;
    int previousBottom = 0; // the top of the previous line plus its pitch
    for (const auto &[label, design] : lines) {
        label->adjustSize();
        // The design's blank space above the line, beyond the 16-pixel pitch. With labels 20 high,
        // Label1 stays at 8 and ends at 28; Label5 has gap 0 and moves from 24 to 28; Label2 has
        // gap 24 and lands at 72 instead of 64.
        const int gap = previousDesign ? design - previousDesign - 16 : design;
        const int top = std::max(design + shift, previousBottom + gap);
        shift = top - design;
        label->move(48, top);
        previousDesign = design;
        previousBottom = top + std::max(16, label->height());
        right = std::max(right, label->geometry().right() + 1);
    }
    // Keeps 6 pixels free at the right: a line ending at 300 gives 11, so the box becomes 306
    // wide.
    const int wider = std::max(0, right + 6 - 295);
    const int bevelTop = std::max(176 + shift, previousBottom + 8);
    Bevel1->setGeometry(48, bevelTop, 241 + wider, 2);
    const QFontMetrics metrics(Button1->font());
    const QSize button = QSize(metrics.horizontalAdvance(Button1->text()) + 16, metrics.height() + 10)
                             .expandedTo(QSize(73, 25));
    const int buttonTop = bevelTop + 8;
    // Anchored by its right edge, level with the bevel's end, so a longer caption grows to the
    // left.
    Button1->setGeometry(289 + wider - button.width(), buttonTop, button.width(), button.height());
    setFixedSize(295 + wider, std::max(214, buttonTop + button.height() + 5));
}

void TfmAbout::Button1Click()
{
    done(1);
}

void TfmAbout::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Keeps the key from QDialog, which would reject the box; other keys still reach it, Enter
        // for the default button included.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // This event also reports restoring, hence the check of the current state.
    if (event->type() == QEvent::WindowStateChange && isVisible() && isMinimized())
        MinimizeTheProgramWith(this);
}
