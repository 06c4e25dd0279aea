# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# lumiweft_add_test(<name> SOURCES <files...> LIBS <targets...> [X_SESSION|WAYLAND] [DISK_HEAVY]
#                   [WHOLE_STACKS] [TIMEOUT <s>])
#
# One CTest entry per test executable. Every test runs with a private, empty XDG_CONFIG_HOME so
# that no test can touch the real user's settings, and in English whatever the desktop's
# language (LC_ALL=C.UTF-8; a test of another language sets its own). Tests run headless on the
# offscreen platform, except X_SESSION tests, which run in a real X session of their own (an
# Xvfb server with a window manager, tests/x11/with-x), and WAYLAND tests, which run under their
# own headless Wayland compositor (tests/wayland/with-wayland). Both count as real-window tests
# for the locks below.
#
# TIMEOUT (default 300 s) is what the test may take in a normal build; the sanitizer build, which
# runs everything several times slower, multiplies it by LUMIWEFT_TEST_TIMEOUT_SCALE.
#
# DISK_HEAVY marks a test that loads the disk hard (large fsync'ing writes). It never runs beside
# a real-window test, whose program saves its settings with fsync on exit and must show, move and
# close within its waits: it takes the resource lock of every real-window test registered before
# it, so real-window tests must be registered first (tests/CMakeLists.txt adds the folders in that
# order).
#
# WHOLE_STACKS: in the sanitizer build, the stack of every allocation is taken whole
# (fast_unwind_on_malloc=0) instead of along the frame pointers, which stops at the first frame
# of Qt's libraries (built without them). A leak suppression that names a frame of the test
# itself needs it (tests/lsan/suppressions.supp); it makes allocations several times slower.
if(LUMIWEFT_SANITIZE)
    set(LUMIWEFT_TEST_TIMEOUT_SCALE 3)
else()
    set(LUMIWEFT_TEST_TIMEOUT_SCALE 1)
endif()

function(lumiweft_add_test name)
    cmake_parse_arguments(T "X_SESSION;WAYLAND;DISK_HEAVY;WHOLE_STACKS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(T_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "lumiweft_add_test(${name}): unknown arguments ${T_UNPARSED_ARGUMENTS}"
            " (a test in a real X session of its own says X_SESSION)")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test lumiweft_warnings)
    set(options)
    foreach(flag X_SESSION WAYLAND DISK_HEAVY WHOLE_STACKS)
        if(T_${flag})
            list(APPEND options ${flag})
        endif()
    endforeach()
    if(T_TIMEOUT)
        list(APPEND options TIMEOUT ${T_TIMEOUT})
    endif()
    lumiweft_add_test_command(${name} ${options} COMMAND $<TARGET_FILE:${name}>)
endfunction()

# lumiweft_add_test_command(<name> COMMAND <command> [args...] [X_SESSION|WAYLAND] [DISK_HEAVY]
#                           [WHOLE_STACKS] [TIMEOUT <s>])
#
# The same for a test that is a command of its own (a script, a program of the build with
# arguments), with the same environment, time limit and locks.
function(lumiweft_add_test_command name)
    cmake_parse_arguments(T "X_SESSION;WAYLAND;DISK_HEAVY;WHOLE_STACKS" "TIMEOUT" "COMMAND" ${ARGN})
    if(T_UNPARSED_ARGUMENTS OR NOT T_COMMAND)
        message(FATAL_ERROR "lumiweft_add_test_command(${name}): COMMAND missing or unknown arguments ${T_UNPARSED_ARGUMENTS}"
            " (a test in a real X session of its own says X_SESSION)")
    endif()
    set(config_home "${CMAKE_CURRENT_BINARY_DIR}/xdg-${name}")
    if(T_X_SESSION)
        add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/tests/x11/with-x" ${T_COMMAND})
        set(platform "QT_QPA_PLATFORM=xcb")
        set(label x11)
    elseif(T_WAYLAND)
        add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/tests/wayland/with-wayland" ${T_COMMAND})
        set(platform "QT_QPA_PLATFORM=wayland")
        set(label wayland)
    else()
        add_test(NAME ${name} COMMAND ${T_COMMAND})
        set(platform "QT_QPA_PLATFORM=offscreen")
        set(label headless)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    math(EXPR timeout "${T_TIMEOUT} * ${LUMIWEFT_TEST_TIMEOUT_SCALE}")
    set(asan "detect_leaks=1")
    if(T_WHOLE_STACKS)
        string(APPEND asan ":fast_unwind_on_malloc=0")
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "${platform};XDG_CONFIG_HOME=${config_home};LC_ALL=C.UTF-8;LANGUAGE=;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan/suppressions.supp;ASAN_OPTIONS=${asan};UBSAN_OPTIONS=print_stacktrace=1;LUMIWEFT_BUILD_DIR=${PROJECT_BINARY_DIR}")
    set_property(TEST ${name} APPEND PROPERTY LABELS ${label})

    get_property(disk_heavy GLOBAL PROPERTY LUMIWEFT_DISK_HEAVY_TESTS)
    if(T_X_SESSION OR T_WAYLAND)
        if(disk_heavy)
            message(FATAL_ERROR "${name}: a real-window test must be registered before the "
                "disk-heavy tests (${disk_heavy}), which lock out every one known then")
        endif()
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK "desktop:${name}")
        set_property(GLOBAL APPEND PROPERTY LUMIWEFT_REAL_WINDOW_TESTS ${name})
    endif()
    if(T_DISK_HEAVY)
        get_property(window_tests GLOBAL PROPERTY LUMIWEFT_REAL_WINDOW_TESTS)
        list(TRANSFORM window_tests PREPEND "desktop:")
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${window_tests})
        set_property(GLOBAL APPEND PROPERTY LUMIWEFT_DISK_HEAVY_TESTS ${name})
    endif()
endfunction()

# Every test of a folder is listed in its CMakeLists.txt: a fragment file left beside it (from a
# branch made when folders still collected *.cmake fragments) would silently add nothing, so it
# stops the configure instead.
function(lumiweft_forbid_test_fragments)
    file(GLOB fragments RELATIVE "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
    if(fragments)
        message(FATAL_ERROR "${fragments}: list the tests in ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt instead")
    endif()
endfunction()
