#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Memory of "Copy to clipboard" on Wayland (sway, headless, through tests/wayland/with-wayland)
# for a text of N ASCII characters stored in the settings: the process's peak resident size
# (VmHWM, reset through clear_refs) above its resident size before Ctrl+C, then the same for each
# format while wl-paste reads it, which shows what the platform converts when it serves a request.
#
#   bench/app/copy-memory-wayland.sh [build-dir] [N]       (defaults: build/release, 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
characters=${2:-1000000}
. "$root/bench/app/session.sh"
in_session wayland "$0" "$build" "$characters"

program=$build/app/lumiweft
need_built "$0" "$program"
make_work
save_text "$characters"

status_kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
mb() { awk -v kib="$1" 'BEGIN { printf "%.1f", kib * 1024 / 1e6 }'; }

"$program" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 600); do
    swaymsg -t get_tree 2>/dev/null | grep -q '"name": "Lumiweft"' && break
    sleep 0.1
done
sleep "${LUMIWEFT_SETTLE:-4}" # let the window show the text
# Focus leaves the text box, whose blinking cursor would lay out the whole line again.
wtype -k Tab
sleep 2

before=$(status_kib VmRSS)
echo 5 >"/proc/$pid/clear_refs"
wtype -M ctrl c -m ctrl
for _ in $(seq 600); do
    wl-paste --list-types 2>/dev/null | grep -qx 'HTML Format' && break
    sleep 0.05
done
echo "Copy of $characters characters on Wayland (sway)"
echo "  peak during the copy: $(mb $(($(status_kib VmHWM) - before))) MB above the $(mb "$before") MB before it"
for target in text/html 'HTML Format' text/plain; do
    resident=$(status_kib VmRSS)
    echo 5 >"/proc/$pid/clear_refs"
    bytes=$(wl-paste --no-newline --type "$target" | wc -c)
    echo "  serving $target ($(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB): peak $(mb $(($(status_kib VmHWM) - resident))) MB above"
done
