#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# lumiweft-export against toilet on the same text, both as whole processes writing HTML with a
# colour per character to /dev/null, in one run. Prints the best of several wall-clock times of
# each and the ratio.
#
#   bench/export/compare-toilet.sh [LUMIWEFT_EXPORT] [CHARACTERS] [RUNS]
#
# LUMIWEFT_EXPORT defaults to build/release/cli/lumiweft-export, then build/ci/cli/lumiweft-export;
# CHARACTERS to 1000000; RUNS to 5. Needs toilet (Debian: apt-get install toilet).
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/export-tool.sh
find_export_tool compare-toilet "${1:-}"
command -v toilet >/dev/null || { echo "compare-toilet: toilet is missing (apt-get install toilet)" >&2; exit 1; }
characters=${2:-1000000}
runs=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
# One line of plain ASCII words, as long as asked.
awk -v n="$characters" 'BEGIN { s = "Welcome to the Lumiweft. "; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }' >"$text"

# Best wall time of $runs runs of a command, in milliseconds.
best_ms() {
    local best=""
    for _ in $(seq "$runs"); do
        local start end ms
        start=$(date +%s%N)
        "$@" <"$text" >/dev/null
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
}

lumiweft_us=$(best_ms "$tool")
toilet_us=$(best_ms toilet -f term -F gay -E html3)

awk -v n="$characters" -v runs="$runs" -v l="$lumiweft_us" -v t="$toilet_us" 'BEGIN {
    printf "text: %d characters, best of %d runs\n", n, runs
    printf "lumiweft-export                  %10.1f ms\n", l / 1000
    printf "toilet -f term -F gay -E html3   %10.1f ms\n", t / 1000
    printf "ratio (toilet / lumiweft-export) %10.1fx\n", t / l
}'
