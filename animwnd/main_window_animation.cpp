/*
 * Creates an empty Data; the destructor is defined here because unique_ptr needs the complete
 * type.
 */
#include "animwnd/main_window_animation.h"
// Placeholder: being written.
struct TMainWindowAnimation::Data { };
TMainWindowAnimation::TMainWindowAnimation(QWidget *)
    : d(std::make_unique<Data>())
{ }
TMainWindowAnimation::~TMainWindowAnimation() = default;
