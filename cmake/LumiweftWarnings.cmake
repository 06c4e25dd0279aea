# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# One interface target that carries the project's warning flags, the sanitizer flags and the
# string-encoding discipline. Every target of the project links it.
add_library(lumiweft_warnings INTERFACE)
target_compile_options(lumiweft_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    $<$<BOOL:${LUMIWEFT_WERROR}>:-Werror>)
target_compile_definitions(lumiweft_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

if(LUMIWEFT_SANITIZE)
    target_compile_definitions(lumiweft_warnings INTERFACE LUMIWEFT_SANITIZED=1)
    set(_lumiweft_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_compile_options(lumiweft_warnings INTERFACE ${_lumiweft_san})
    target_link_options(lumiweft_warnings INTERFACE ${_lumiweft_san})
endif()

# Adds a library of the project: lumiweft_library(<name> <sources...>)
function(lumiweft_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC lumiweft_warnings)
endfunction()

if(LUMIWEFT_FUZZ)
    # Coverage for the libraries that the fuzz targets drive.
    target_compile_options(lumiweft_warnings INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(lumiweft_warnings INTERFACE -fsanitize=address,undefined)
endif()
