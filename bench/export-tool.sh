# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the benchmark scripts that time lumiweft-export (run from the top of the tree):
#   find_export_tool SCRIPT [TOOL]
# sets `tool` to TOOL, or else to the release build's lumiweft-export, then the normal build's,
# and stops the script with a message when there is none.
find_export_tool() {
    local script=$1 candidate
    tool=${2:-}
    if [ -z "$tool" ]; then
        for candidate in build/release/cli/lumiweft-export build/ci/cli/lumiweft-export; do
            [ -x "$candidate" ] && tool=$candidate && break
        done
    fi
    [ -n "$tool" ] && [ -x "$tool" ] || { echo "$script: build lumiweft-export first or name it" >&2; exit 1; }
}
