#include "app/main_form.h"

#include "animwnd/main_window_animation.h"
#include "app/widgets.h"

#include <QCloseEvent>
#include <QResizeEvent>

// Placeholder bodies: being written.
TfmMain *fmMain = nullptr;

TfmMain::TfmMain(QWidget *parent)
    : QMainWindow(parent)
{
    fmMain = this;
    setWindowTitle(QStringLiteral("Lumiweft"));
    FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::SetColor(TColor color)
{
    FColor = color;
}
void TfmMain::SetFont(const QFont &font)
{
    FFont = font;
    update();
}
void TfmMain::SetShowHint(bool on)
{
    FShowHint = on;
}
int TfmMain::Left() const
{
    return pos().x();
}
int TfmMain::Top() const
{
    return pos().y();
}
int TfmMain::Width() const
{
    return frameGeometry().width();
}
int TfmMain::Height() const
{
    return frameGeometry().height();
}
void TfmMain::SetLeft(int value)
{
    move(value, pos().y());
}
void TfmMain::SetTop(int value)
{
    move(pos().x(), value);
}
void TfmMain::SetWidth(int value)
{
    resize(value, height());
}
void TfmMain::SetHeight(int value)
{
    resize(width(), value);
}
int TfmMain::ClientWidth() const
{
    return width();
}
int TfmMain::ClientHeight() const
{
    return height();
}

void TfmMain::FormMouseDown(Qt::MouseButton) { }
void TfmMain::FormResize() { }
void TfmMain::WMGetMinMaxInfo() { }
void TfmMain::Toolbar971DockChanged()
{
    edMainChange();
}
void TfmMain::Toolbar972DockChanged()
{
    edMainChange();
}
void TfmMain::ToolbarButton975Click()
{
    close();
}
void TfmMain::Color1Change(Qt::MouseButton) { }
void TfmMain::Color2Change(Qt::MouseButton) { }
void TfmMain::Color3Change(Qt::MouseButton) { }
void TfmMain::Color4Change(Qt::MouseButton) { }
void TfmMain::Background1Click() { }
void TfmMain::Font1Click() { }
void TfmMain::Exit1Click()
{
    close();
}
void TfmMain::Help1Click() { }
void TfmMain::ShowTooltips1Click() { }
void TfmMain::Confirmationsoff1Click() { }
void TfmMain::SaveSettingsonExit1Click() { }
void TfmMain::UselumiweftTag1Click() { }
void TfmMain::Includefontsettings1Click() { }
void TfmMain::About1Click() { }
void TfmMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}
void TfmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}
bool TfmMain::event(QEvent *event)
{
    return QMainWindow::event(event);
}
void TfmMain::CreateComponents() { }
void TfmMain::CreateMenu() { }
void TfmMain::CreateToolbars() { }
void TfmMain::CreateDialogs() { }
