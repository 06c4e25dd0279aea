# The real program under a window manager: the saved placement is the frame it showed, with no drift.
lumiweft_add_test(tst_settings_x11 SOURCES tst_settings_x11.cpp LIBS Qt6::Core X11 TIMEOUT 120)
add_dependencies(tst_settings_x11 lumiweft)
