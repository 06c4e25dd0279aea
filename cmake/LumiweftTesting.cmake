# lumiweft_add_test(<name> SOURCES <files...> LIBS <targets...> [X11] [TIMEOUT <s>])
#
# One CTest entry per test executable. Every test runs with a private, empty XDG_CONFIG_HOME so
# that no test can touch the real user's settings. Tests run headless on the offscreen platform,
# except X11 tests, which run under their own Xvfb server with a window manager.
function(lumiweft_add_test name)
    cmake_parse_arguments(T "X11" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test lumiweft_warnings)
    set(config_home "${CMAKE_CURRENT_BINARY_DIR}/xdg-${name}")
    if(T_X11)
        add_test(NAME ${name}
                 COMMAND "${PROJECT_SOURCE_DIR}/tests/x11/with-x" $<TARGET_FILE:${name}>)
        set(platform "QT_QPA_PLATFORM=xcb")
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${platform};XDG_CONFIG_HOME=${config_home};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;LUMIWEFT_BUILD_DIR=${PROJECT_BINARY_DIR}")
    set_property(TEST ${name} APPEND PROPERTY LABELS $<IF:$<BOOL:${T_X11}>,x11,headless>)
endfunction()
