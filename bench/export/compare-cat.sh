#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# lumiweft-export against the cost of writing its bytes, and against toilet, in one run: for
# every output format, the whole process of lumiweft-export on a text of CHARACTERS characters
# against `cat` writing the very same output (made once beforehand) to the same file, in paired
# runs taken in turns (cat, then lumiweft-export, then the next pair), so that a loaded machine
# slows both alike. Prints, per format, the median of the pairs' ratios (lumiweft-export / cat)
# and the median times; then the start-up of both (an empty text against cat of an empty file),
# the floor under the short outputs; then toilet writing HTML with a colour per character of the
# same text against lumiweft-export's default format, paired the same way.
#
#   bench/export/compare-cat.sh [LUMIWEFT_EXPORT] [CHARACTERS] [PAIRS] [FORMAT...]
#
# LUMIWEFT_EXPORT defaults to build/release/cli/lumiweft-export, then build/ci/...; CHARACTERS to
# 1000000; PAIRS to 11; FORMATs to every format of `lumiweft-export --help`. toilet (dev/setup
# installs it; Debian: apt-get install toilet) is optional: without it that line is left out.
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/export-tool.sh
find_export_tool compare-cat "${1:-}"
characters=${2:-1000000}
pairs=${3:-11}
shift $(( $# < 3 ? $# : 3 ))
formats=("$@")
if [ ${#formats[@]} -eq 0 ]; then
    # The names of the Formats section of --help.
    mapfile -t formats < <("$tool" --help | awk '/^Formats/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
out="$work/out" # the one place both write to
# One line of plain ASCII words, as long as asked.
awk -v n="$characters" 'BEGIN { s = "Welcome to the Lumiweft. "; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }' >"$text"

# Microseconds of one whole run of a command, standard input from $2, standard output to $out.
run_us() {
    local input=$1 start end
    shift
    start=$EPOCHREALTIME
    "$@" <"$input" >"$out"
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%d\n", (e - s) * 1000000 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Pairs of (baseline, lumiweft-export) in turns; prints "median-ratio median-base-ms median-tool-ms".
paired() {
    local base_input=$1 nbase=$2
    shift 2
    local base=("${@:1:$nbase}") tool_cmd=("${@:$((nbase + 1))}")
    : >"$work/pairs"
    run_us "$base_input" "${base[@]}" >/dev/null # warm the caches
    run_us "$text" "${tool_cmd[@]}" >/dev/null
    for _ in $(seq "$pairs"); do
        local b t
        b=$(run_us "$base_input" "${base[@]}")
        t=$(run_us "$text" "${tool_cmd[@]}")
        echo "$b $t" >>"$work/pairs"
    done
    local ratio bms tms
    ratio=$(awk '{ printf "%.6f\n", $2 / $1 }' "$work/pairs" | median)
    bms=$(awk '{ print $1 / 1000 }' "$work/pairs" | median)
    tms=$(awk '{ print $2 / 1000 }' "$work/pairs" | median)
    echo "$ratio $bms $tms"
}

printf 'text: %d characters of ASCII, %d paired runs each, output to a file\n' "$characters" "$pairs"
printf '%-14s %12s %12s %14s %16s\n' format bytes 'cat ms' 'export ms' 'export / cat'
for format in "${formats[@]}"; do
    "$tool" --format "$format" <"$text" >"$work/expected"
    bytes=$(stat -c %s "$work/expected")
    read -r ratio bms tms < <(paired "$work/expected" 1 cat "$tool" --format "$format")
    printf '%-14s %12d %12.1f %14.1f %15.2fx\n' "$format" "$bytes" "$bms" "$tms" "$ratio"
done

: >"$work/empty"
read -r ratio bms tms < <(paired "$work/empty" 1 cat "$tool" --text '')
printf '%-14s %12d %12.1f %14.1f %15.2fx\n' start-up 0 "$bms" "$tms" "$ratio"

if command -v toilet >/dev/null; then
    read -r ratio bms tms < <(paired "$text" 7 toilet -f term -F gay -E html3 "$tool")
    printf 'toilet -f term -F gay -E html3: %.1f ms, lumiweft-export: %.1f ms, lumiweft-export / toilet %.2fx (%.0fx faster)\n' \
        "$bms" "$tms" "$ratio" "$(awk -v r="$ratio" 'BEGIN { print 1 / r }')"
fi
