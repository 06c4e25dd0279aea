# Minimize and restore of a real window through the animation component, under Xvfb and openbox.
lumiweft_add_test(tst_app_animwnd_x11 SOURCES ${CMAKE_CURRENT_LIST_DIR}/animwnd_x11.cpp
    LIBS lumiweft_animwnd X11 TIMEOUT 120)
