#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The instructions lumiweft-export executes (valgrind's callgrind, which counts the same on a
# loaded machine as on an idle one) for every output format on a text of CHARACTERS characters,
# start-up included, and per character with the start-up (an empty text) taken off. With a
# second build (BASELINE) it counts that one too and prints the ratio of the two.
#
#   bench/export/count-instructions.sh [LUMIWEFT_EXPORT] [CHARACTERS] [BASELINE]
#
# LUMIWEFT_EXPORT defaults to build/release/cli/lumiweft-export, then build/ci/...; CHARACTERS to
# 1000000. Needs valgrind.
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/export-tool.sh
find_export_tool count-instructions "${1:-}"
command -v valgrind >/dev/null || { echo "count-instructions: valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
characters=${2:-1000000}
baseline=${3:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
awk -v n="$characters" 'BEGIN { s = "Welcome to the Lumiweft. "; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }' >"$text"
mapfile -t formats < <("$tool" --help | awk '/^Formats/ { on = 1; next } on && /^  [a-z]/ { print $1 }')

# Instructions of one run: count BINARY ARGUMENT...
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$text" 2>&1 >/dev/null \
        | awk '/Collected :/ { print $NF }'
}

printf 'text: %d characters of ASCII\n' "$characters"
start=$(count "$tool" --text '')
[ -n "$baseline" ] && baseStart=$(count "$baseline" --text '')
if [ -n "$baseline" ]; then
    printf '%-14s %14s %10s %14s %10s %10s\n' format instructions 'a char' baseline 'a char' ratio
else
    printf '%-14s %14s %10s\n' format instructions 'a char'
fi
for format in "${formats[@]}"; do
    n=$(count "$tool" --format "$format")
    per=$(awk -v n="$n" -v s="$start" -v c="$characters" 'BEGIN { printf "%.1f", (n - s) / c }')
    if [ -n "$baseline" ]; then
        b=$(count "$baseline" --format "$format")
        bper=$(awk -v n="$b" -v s="$baseStart" -v c="$characters" 'BEGIN { printf "%.1f", (n - s) / c }')
        printf '%-14s %14d %10s %14d %10s %9.2fx\n' "$format" "$n" "$per" "$b" "$bper" \
            "$(awk -v a="$n" -v b="$b" 'BEGIN { print a / b }')"
    else
        printf '%-14s %14d %10s\n' "$format" "$n" "$per"
    fi
done
printf '%-14s %14d\n' start-up "$start"
