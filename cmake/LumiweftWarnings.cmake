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

# lumiweft_export_folder(<target> PUBLIC|INTERFACE)
#
# Makes the headers of the folder that defines <target> includable as "<folder>/<header>" (the
# folder's path in the tree: "gradient/gradient.h", "tests/support/desktop.h") by the target and
# whatever links it, and nothing else of the tree: the include path is a folder of the build tree
# that holds only a link, named after the source folder, to it. No target sees the root of the
# tree, so one that includes a header of a library it does not link fails to build.
function(lumiweft_export_folder target scope)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(REMOVE "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
    target_include_directories(${target} ${scope} "${root}")
endfunction()

# Adds a library of the project: lumiweft_library(<name> <sources...>). It exports its own folder.
function(lumiweft_library name)
    add_library(${name} STATIC ${ARGN})
    lumiweft_export_folder(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC lumiweft_warnings)
endfunction()

if(LUMIWEFT_FUZZ)
    # Coverage for the libraries that the fuzz targets drive.
    target_compile_options(lumiweft_warnings INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(lumiweft_warnings INTERFACE -fsanitize=address,undefined)
endif()
