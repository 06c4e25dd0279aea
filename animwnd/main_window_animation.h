// Binds the minimize and restore animation component to the running program's main window.
#pragma once

#include <memory>

class QWidget;

class TMainWindowAnimation {
public:
    explicit TMainWindowAnimation(QWidget *mainWindow);
    ~TMainWindowAnimation();
    TMainWindowAnimation(const TMainWindowAnimation &) = delete;
    TMainWindowAnimation &operator=(const TMainWindowAnimation &) = delete;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
