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
. "$root/bench/app/session.sh"
in_session x11 "$0" "$build" "$characters"
program=$build/app/lumiweft
need_built "$0" "$program"
make_work

# The median first-frame resident size, in KiB, with a saved text of $1 characters.
resident() {
    local _
    for _ in $(seq 7); do
        save_text "$1" 'Welcome to the Lumiweft. '
        LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1 "$program" 2>&1 >/dev/null | grep -m1 'first-frame rss_kib=' | sed 's/.*=//'
    done | sort -n | sed -n 4p
}
empty=$(resident 0)
long=$(resident "$characters")
awk -v e="$empty" -v l="$long" -v n="$characters" 'BEGIN {
    printf "Resident at the first frame: %d characters %.1f MB, an empty text %.1f MB: %.2fx (goal under 4x)\n",
        n, l * 1024 / 1e6, e * 1024 / 1e6, l / e }'
