# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The hardening a distribution gives its packages: fortified C library calls (optimised builds
# only, as fortification needs the optimiser), stack protection, and a global offset table made
# read-only once the program is loaded. The sanitizer and fuzz builds keep their own
# instrumentation instead.
option(LUMIWEFT_HARDEN "Build with the hardening flags of distribution packages" ON)
if(LUMIWEFT_HARDEN AND NOT LUMIWEFT_SANITIZE AND NOT LUMIWEFT_FUZZ)
    add_compile_options(
        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
        -fstack-protector-strong)
    add_link_options("LINKER:-z,relro,-z,now")
endif()
