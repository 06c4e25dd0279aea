# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The code that runs while the program starts, laid out together at the front of its text.
# The kernel maps a program's code in pieces of 64 KiB around each page it first runs, so start-up
# code spread over the whole text keeps most of it resident; side by side it takes a few pieces.
# Every function gets a section of its own (-ffunction-sections) and GNU gold places those named
# in app/startup-functions.txt first, in that order, and the rest behind them. The list is made
# by bench/app/startup-order.sh; a name no longer in the program is passed over, so a stale list
# costs only memory. Without gold (or in the sanitizer and fuzz builds) the layout is the linker's.
include(CheckLinkerFlag)

option(LUMIWEFT_STARTUP_ORDER "Lay out the program's start-up code together (needs GNU gold)" ON)
set(LUMIWEFT_STARTUP_ORDER_ACTIVE OFF)
if(LUMIWEFT_STARTUP_ORDER AND NOT LUMIWEFT_SANITIZE AND NOT LUMIWEFT_FUZZ
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    check_linker_flag(CXX "-fuse-ld=gold" LUMIWEFT_HAVE_GOLD)
    if(LUMIWEFT_HAVE_GOLD)
        set(LUMIWEFT_STARTUP_ORDER_ACTIVE ON)
        add_compile_options(-ffunction-sections)
    else()
        message(STATUS "GNU gold not found: the program's start-up code keeps the linker's layout")
    endif()
endif()

# Links TARGET with its start-up functions first, as LIST (a file of symbol names, one a line,
# '#' starting a comment) names them.
function(lumiweft_order_startup target list)
    if(NOT LUMIWEFT_STARTUP_ORDER_ACTIVE)
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
    file(STRINGS "${list}" names REGEX "^[^#]")
    set(sections "")
    set(unlikely "")
    foreach(name IN LISTS names)
        string(STRIP "${name}" name)
        # Static constructors and main sit in sections of their own prefix.
        string(APPEND sections ".text.startup.${name}\n.text.${name}\n")
        # A function the compiler deems cold lies wholly in .text.unlikely; for the others that
        # section is their cold part. Both follow the start-up code rather than lie among it.
        string(APPEND unlikely ".text.unlikely.${name}\n")
    endforeach()
    string(APPEND sections "${unlikely}.text.*\n")
    set(order "${CMAKE_CURRENT_BINARY_DIR}/${target}.section-order")
    file(CONFIGURE OUTPUT "${order}" CONTENT "${sections}" @ONLY)
    target_link_options(${target} PRIVATE -fuse-ld=gold "LINKER:--section-ordering-file=${order}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${order}")
endfunction()
