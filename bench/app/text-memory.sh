#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Resident memory at the first frame with a long saved text against the same program with an
# empty one, on an X server of its own (Xvfb with openbox, through tests/x11/with-x): the
# "first-frame rss_kib=N" the program prints with LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1, median of
# 7 starts each.
#   bench/app/text-memory.sh [build-dir] [characters]   (defaults: build/release, 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
characters=${2:-1000000}
if [ "${LUMIWEFT_MEASURE_INSIDE_X:-}" != 1 ]; then
    LUMIWEFT_MEASURE_INSIDE_X=1 exec "$root/tests/x11/with-x" "$0" "$build" "$characters"
fi
program=$build/app/lumiweft
[ -x "$program" ] || { echo "text-memory: $program is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config # never the user's settings
mkdir -p "$XDG_CONFIG_HOME/Quillmere"

# The median first-frame resident size, in KiB, with a saved text of $1 characters.
resident() {
    local _
    for _ in $(seq 7); do
        {
            printf '[SETTINGS]\nTEXT='
            head -c "$1" < <(yes 'Welcome to the Lumiweft. ' | tr -d '\n')
            printf '\n'
        } >"$XDG_CONFIG_HOME/Quillmere/Lumiweft.ini"
        LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1 "$program" 2>&1 >/dev/null | grep -m1 'first-frame rss_kib=' | sed 's/.*=//'
    done | sort -n | sed -n 4p
}
empty=$(resident 0)
long=$(resident "$characters")
awk -v e="$empty" -v l="$long" -v n="$characters" 'BEGIN {
    printf "Resident at the first frame: %d characters %.1f MB, an empty text %.1f MB: %.2fx (goal under 4x)\n",
        n, l * 1024 / 1e6, e * 1024 / 1e6, l / e }'
