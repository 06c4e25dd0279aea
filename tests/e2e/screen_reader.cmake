# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window as a screen reader reads it: over AT-SPI, in a D-Bus session of its own on a
# real X server with a window manager.
# Debian's own Python, which holds python3-pyatspi (not some other python3 first on the path).
find_program(LUMIWEFT_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_test(NAME e2e_screen_reader
         COMMAND "${PROJECT_SOURCE_DIR}/tests/x11/with-x" dbus-run-session --
                 "${LUMIWEFT_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/screen_reader.py" $<TARGET_FILE:lumiweft>)
set_tests_properties(e2e_screen_reader PROPERTIES
    TIMEOUT 120
    LABELS "x11;e2e"
    ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/xdg-e2e_screen_reader")
