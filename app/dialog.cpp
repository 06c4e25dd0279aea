// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/dialog.h"

#include "app/glyph_icons.h"
#include "app/main_form.h"
#include "app/window_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

TfmDialog *fmDialog = nullptr;

namespace {
constexpr QSize OuterSize(313, 172);

QIcon DialogIcon()
{
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? ApplicationIcon() : icon;
}
} // namespace

TfmDialog::TfmDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmDialog"));
    setWindowTitle(QStringLiteral(" "));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);

    txMainText = new QLabel(this);
    txMainText->setObjectName(QStringLiteral("txMainText"));
    txMainText->setTextFormat(Qt::PlainText);
    txMainText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The caller's text is longer than a line of the area: it wraps rather than being cut off.
    txMainText->setWordWrap(true);
    txMainText->setGeometry(56, 8, 241, 57);

    cbNoShow = new QCheckBox(tr("In the future, do not show me this dialog box"), this);
    cbNoShow->setObjectName(QStringLiteral("cbNoShow"));
    cbNoShow->setGeometry(8, 80, 289, 17);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 104, 289, 2);

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(144, 116, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfmDialog::btnOKClick);

    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(224, 116, 75, 25);
    connect(btnCancel, &QPushButton::clicked, this, &TfmDialog::btnCancelClick);

    setTabOrder(cbNoShow, btnOK);
    setTabOrder(btnOK, btnCancel);
    cbNoShow->setFocus();
    ApplyOuterSize();
}

void TfmDialog::btnOKClick()
{
    done(1);
}

void TfmDialog::btnCancelClick()
{
    done(-1);
}

void TfmDialog::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape here; closing the window by other means still gives 0, not 1.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        LayOut();
        ApplyOuterSize();
        if (!FPlaced) {
            FPlaced = true;
            const QWidget *anchor = parentWidget() ? parentWidget() : this;
            const QScreen *display = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
            if (display) {
                // The frame in the centre of the screen. Given before the window is first shown,
                // the position is the frame's, which the window manager puts there.
                const QRect area = display->geometry();
                const QSize outer = OuterSize + FGrowth;
                move(area.x() + (area.width() - outer.width()) / 2,
                    area.y() + (area.height() - outer.height()) / 2);
            }
        }
    }
    QDialog::setVisible(visible);
}

void TfmDialog::showEvent(QShowEvent *event)
{
    Image1->setPixmap(DialogIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    QDialog::showEvent(event);
}

// The design's places, grown where the font needs more room than the design gives: the text
// takes the height it needs (down to the check box, then pushing what is below further down),
// the check box and the buttons the room their captions need. Nothing ever gets smaller than in
// the design.
void TfmDialog::LayOut()
{
    const int boxWidth = std::max(289, cbNoShow->sizeHint().width());
    const int wider = boxWidth - 289;
    const int textWidth = 241 + wider;
    const int textHeight = std::max(57, txMainText->heightForWidth(textWidth));
    txMainText->setGeometry(56, 8, textWidth, textHeight);
    const int boxTop = std::max(80, txMainText->geometry().bottom() + 1);
    const int boxHeight = std::max(17, QFontMetrics(cbNoShow->font()).height() + 2);
    cbNoShow->setGeometry(8, boxTop, boxWidth, boxHeight);
    const int bevelTop = boxTop + boxHeight + 7;
    Bevel1->setGeometry(8, bevelTop, boxWidth, 2);
    auto captionRoom = [](const QPushButton *button) {
        const QFontMetrics metrics(button->font());
        return QSize(metrics.horizontalAdvance(button->text()) + 16, metrics.height() + 10);
    };
    const QSize room = captionRoom(btnOK).expandedTo(captionRoom(btnCancel)).expandedTo(QSize(75, 25));
    const int buttonTop = bevelTop + 12;
    const int right = 299 + wider;
    btnCancel->setGeometry(right - room.width(), buttonTop, room.width(), room.height());
    btnOK->setGeometry(right - 2 * room.width() - 5, buttonTop, room.width(), room.height());
    FGrowth = QSize(wider, buttonTop + room.height() - 141);
}

// The frame appears once the window manager has taken the window: the client size then
// follows so that the outer size stays 313 x 172 (or what the font has grown it to). The size is
// fixed: the window manager offers no resizing and no maximizing.
bool TfmDialog::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize
        || event->type() == QEvent::WindowActivate) {
        if (isVisible() && DrawnFrame(*this) != FAppliedMargins)
            ApplyOuterSize();
    }
    return result;
}

void TfmDialog::ApplyOuterSize()
{
    FAppliedMargins = DrawnFrame(*this);
    setFixedSize(ClientSizeFor(OuterSize + FGrowth, FAppliedMargins));
}

void TfmDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && isMinimized())
        MinimizeTheProgramWith(this);
}
