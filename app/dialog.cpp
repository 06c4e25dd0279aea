#include "app/dialog.h"

#include "app/glyphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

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

void TfmDialog::showEvent(QShowEvent *event)
{
    Image1->setPixmap(DialogIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    // The text area is 57 pixels high; a text that needs more (the save confirmation wraps to
    // five lines in this font) takes the room down to the check box rather than losing a line.
    const int needed = txMainText->heightForWidth(txMainText->width());
    txMainText->resize(txMainText->width(), std::clamp(needed, 57, cbNoShow->y() - txMainText->y()));
    if (!FPlaced) {
        FPlaced = true;
        const QWidget *anchor = parentWidget() ? parentWidget() : this;
        const QScreen *display = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        if (display) {
            const QRect area = display->geometry();
            move(area.x() + (area.width() - OuterSize.width()) / 2,
                area.y() + (area.height() - OuterSize.height()) / 2);
        }
    }
    QDialog::showEvent(event);
}

// The frame appears once the window manager has taken the window: the client size then
// follows so that the outer size stays 313 x 172.
bool TfmDialog::event(QEvent *event)
{
    const bool result = QDialog::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize
        || event->type() == QEvent::WindowActivate) {
        const QWindow *window = windowHandle();
        if (window && isVisible() && window->frameMargins() != FAppliedMargins)
            ApplyOuterSize();
    }
    return result;
}

void TfmDialog::ApplyOuterSize()
{
    const QWindow *window = windowHandle();
    FAppliedMargins = window && isVisible() ? window->frameMargins() : QMargins();
    resize(OuterSize.width() - FAppliedMargins.left() - FAppliedMargins.right(),
        OuterSize.height() - FAppliedMargins.top() - FAppliedMargins.bottom());
}
