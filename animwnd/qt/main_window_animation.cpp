// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later

#include "animwnd/qt/main_window_animation.h"

#include "animwnd/AnimWnd.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

using namespace winapi;

namespace {

// Hands a failure to the program's handler, or to the log when there is none. Nothing leaves:
// this runs where Qt called in.
void Report(const TAnimationErrorHandler &onError, std::exception_ptr error) noexcept
{
    try {
        if (onError) {
            onError(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &known) {
            qCritical("Window animation: %s", known.what());
        } catch (...) {
            qCritical("Window animation: unknown error");
        }
    } catch (...) {
        // The handler failed too; the callback ends all the same.
    }
}

// Runs a step that Qt has called (an event filter, a queued call, a timer) so that an exception
// of the component or the layer ends the step here instead of unwinding through Qt's frames.
template<typename Step> void Guarded(const TAnimationErrorHandler &onError, Step &&step) noexcept
{
    try {
        std::forward<Step>(step)();
    } catch (...) {
        Report(onError, std::current_exception());
    }
}

RECT ToRect(const QRect &r)
{
    return { r.x(), r.y(), r.x() + r.width(), r.y() + r.height() };
}

// The outer frame: Left and Top are pos(), the size is the frame's (the window's own size where
// the platform reports no frame).
QRect FrameOf(const QWidget &window)
{
    return { window.pos(), window.frameGeometry().size() };
}

QRect NormalFrameOf(const QWidget &window)
{
    const QRect normal = window.normalGeometry();
    if (!(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !normal.isValid())
        return FrameOf(window);
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return normal.marginsAdded(QMargins(client.left() - frame.left(), client.top() - frame.top(),
        frame.right() - client.right(), frame.bottom() - client.bottom()));
}

bool IsOrdinaryWindow(const QWidget &widget)
{
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false; // popups, tooltips, splash screens stay as they are
    }
}

// Brings the real main window back: not minimized, shown, in front.
void BringBack(QWidget &window)
{
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    if (!window.isVisible())
        window.show();
    window.raise();
    window.activateWindow();
}

// The main form's window F: its geometry is the real main window's; the layer's minimize and
// restore of its owner are carried out on the real window. Hidden along with its owner, the real
// window stays iconified, never withdrawn, so that it keeps its taskbar entry.
class TMainFormBinding : public TWindowBinding {
public:
    explicit TMainFormBinding(QWidget *window)
        : FWindow(window)
    { }
    bool ReadWindowRect(RECT &rect) const override
    {
        if (!FWindow)
            return false;
        rect = ToRect(FrameOf(*FWindow));
        return true;
    }
    bool ReadNormalRect(RECT &rect) const override
    {
        if (!FWindow)
            return false;
        rect = ToRect(NormalFrameOf(*FWindow));
        return true;
    }
    void OwnerMinimized() override
    {
        if (FWindow && !(FWindow->windowState() & Qt::WindowMinimized))
            FWindow->setWindowState(FWindow->windowState() | Qt::WindowMinimized);
    }
    void OwnerRestored() override
    {
        if (FWindow)
            BringBack(*FWindow);
    }
    void VisibilityChanged(bool visible) override
    {
        if (!FWindow)
            return;
        if (visible)
            BringBack(*FWindow);
        else
            FWindow->hide();
    }

private:
    QPointer<QWidget> FWindow;
};

// The application window A: a stand-in that exists only in the layer (its rectangle, placement
// and iconic state are recorded there and never applied to a real window). Minimizing it hides
// the program's other real top-level windows (floating toolbars, an open dialog); restoring it
// shows them again where they were.
class TApplicationBinding : public TWindowBinding {
public:
    TApplicationBinding(QWidget *mainWindow, const TAnimationErrorHandler &onError)
        : FMain(mainWindow)
        , FOnError(onError)
    {
        FCheck.setSingleShot(true);
        FCheck.setInterval(CheckDelayMs);
        QObject::connect(
            &FCheck, &QTimer::timeout, &FCheck, [this] { Guarded(FOnError, [this] { CheckShown(); }); });
    }
    void Minimized() override
    {
        FCheck.stop();
        FShown.clear();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget == FMain || !widget->isVisible() || !IsOrdinaryWindow(*widget))
                continue;
            FHidden.push_back({ widget, widget->pos() });
            // QWidget's own step: a dialog's would also end its modal loop.
            widget->QWidget::setVisible(false);
        }
    }
    void Restored() override
    {
        const std::vector<THidden> hidden = std::move(FHidden);
        FHidden.clear();
        for (const auto &[widget, pos] : hidden) {
            if (!widget)
                continue;
            // The window manager may have iconified it with the main window; mapped iconic, it
            // would take the main window down again.
            widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
            widget->move(pos);
            widget->show();
            FShown.push_back(widget);
        }
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        FAttempts = 0;
        if (!FShown.empty())
            FCheck.start();
    }

private:
    static constexpr int CheckDelayMs = 300;
    static constexpr int MostAttempts = 5;

    // A window hidden and shown again while the window manager is still taking in its
    // withdrawal (minimize and restore in quick succession) can be dropped by it: unmapped,
    // never managed again, while Qt takes it as shown. Once things have settled, a window shown
    // again that has not appeared is withdrawn and shown once more.
    void CheckShown()
    {
        if (!FMain || FMain->isMinimized())
            return; // minimized again: the next restore shows them
        bool again = false;
        for (const QPointer<QWidget> &widget : FShown) {
            if (!widget || !widget->isVisible() || widget->isMinimized())
                continue;
            const QWindow *window = widget->windowHandle();
            if (!window || window->isExposed())
                continue;
            widget->QWidget::setVisible(false);
            widget->show();
            again = true;
        }
        if (QWidget *modal = QApplication::activeModalWidget(); again && modal) {
            modal->raise();
            modal->activateWindow();
        }
        if (again && ++FAttempts < MostAttempts)
            FCheck.start();
    }

    QTimer FCheck;
    std::vector<QPointer<QWidget>> FShown; // shown again by the last restore
    int FAttempts = 0;

    struct THidden {
        QPointer<QWidget> Widget;
        QPoint Pos;
    };
    QPointer<QWidget> FMain;
    const TAnimationErrorHandler &FOnError;
    std::vector<THidden> FHidden;
};

// The main form of the class library, bound to the real main window.
class TBoundForm : public forms::TForm {
public:
    TBoundForm(forms::TComponent *AOwner, QWidget *window)
        : forms::TForm(AOwner)
        , FWindow(window)
        , FBinding(window)
    { }
    ~TBoundForm() override { DestroyControl(); }

    bool Visible() const override { return FWindow && FWindow->isVisible(); }
    void SetVisible(bool value) override
    {
        forms::TForm::SetVisible(value);
        FBinding.VisibilityChanged(value);
    }

protected:
    void CreateParams(TCreateParams &Params) override
    {
        forms::TForm::CreateParams(Params);
        Params.Binding = &FBinding;
        Params.Visible = true;
        if (FWindow)
            Params.Rect = ToRect(FrameOf(*FWindow));
    }

private:
    QPointer<QWidget> FWindow;
    TMainFormBinding FBinding;
};

} // namespace

struct TMainWindowAnimation::Data : QObject {
    Data(QWidget *mainWindow, TAnimationErrorHandler onError)
        : Main(mainWindow)
        , OnError(std::make_shared<const TAnimationErrorHandler>(std::move(onError)))
        , AppBinding(mainWindow, *OnError)
    { }

    // The window manager has minimized or restored the real window: the component hears of it as
    // the command that would have started it, through the hooked procedures. What the component
    // does to the real window comes back here as further state changes; they find the layer in
    // step already, and commands sent meanwhile are not turned round.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == Main && App && !Translating) {
            Translating = true;
            Guarded(*OnError, [this] { Translate(); });
            Translating = false;
        }
        return false;
    }

    void Translate()
    {
        const bool minimized = Main->windowState() & Qt::WindowMinimized;
        const HWND app = App->Handle();
        if (minimized && !IsIconic(app))
            SendMessage(Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else if (!minimized && IsIconic(app))
            SendMessage(app, WM_SYSCOMMAND, SC_RESTORE, 0);
    }

    QPointer<QWidget> Main;
    // Shared with the queued dispatches, which may run after this is gone (and then log).
    const std::shared_ptr<const TAnimationErrorHandler> OnError;
    TApplicationBinding AppBinding;
    std::unique_ptr<forms::TApplication> App;
    TBoundForm *Form = nullptr; // owned by App
    bool Translating = false;
};

TMainWindowAnimation::TMainWindowAnimation(QWidget *mainWindow, TAnimationErrorHandler onError)
    : d(std::make_unique<Data>(mainWindow, std::move(onError)))
{
    // One per program: the class library has one application object.
    if (!mainWindow || forms::Application)
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        SetScreenRect(ToRect(screen->geometry()));
    // As the class library builds a main form: the application, the form read from its design with
    // the component on it, the form's window, and then the form becomes the main form.
    d->App = std::make_unique<forms::TApplication>(&d->AppBinding);
    d->Form = new TBoundForm(d->App.get(), mainWindow);
    auto *animateWindow1 = new AnimWnd::TAnimateWindow(d->Form);
    animateWindow1->SetParentComponent(d->Form);
    d->Form->HandleNeeded();
    d->App->SetMainForm(d->Form);

    mainWindow->installEventFilter(d.get());
    SetPostNotifier([handler = std::weak_ptr(d->OnError)] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [handler] {
                    const auto live = handler.lock();
                    Guarded(live ? *live : TAnimationErrorHandler(), [] { DispatchPostedMessages(); });
                },
                Qt::QueuedConnection);
    });
}

TMainWindowAnimation::~TMainWindowAnimation()
{
    if (!d->App)
        return;
    if (d->Main)
        d->Main->removeEventFilter(d.get());
    SetPostNotifier({});
    d->App.reset(); // the form's window first (which unhooks it), then the component, then A
}
