# Copy to clipboard on a real X server: Ctrl+C in the running program, read back with xclip.
lumiweft_add_test(clipboard_x11 SOURCES clipboard_x11.cpp LIBS Qt6::Core X11 TIMEOUT 120)
add_dependencies(clipboard_x11 lumiweft lumiweft-export)
