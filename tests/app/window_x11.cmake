# The program in a real X window with a window manager, driven from outside with xdotool.
lumiweft_add_test(window_x11 SOURCES window_x11.cpp LIBS Qt6::Core X11 TIMEOUT 120)
