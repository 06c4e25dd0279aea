#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The output formats against each other, in one run:
#   1. every format at 32,767 and 1,000,000 characters in bench_export (BM_Format, written in
#      pieces as lumiweft-export writes it): the fastest of RUNS repetitions per character, and
#      the ratio of 1,000,000 to 32,767 (flat is 1);
#   2. lumiweft-export --format span against --format font on CHARACTERS characters as whole
#      processes writing to /dev/null, in pairs (font, span, font, span, ...): the best and the
#      median wall time of each and the ratio span / font.
#
#   bench/export/compare-formats.sh [BUILD_DIR] [CHARACTERS] [RUNS]
#
# BUILD_DIR defaults to build/release, then build/ci; CHARACTERS to 1000000; RUNS to 7.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-}
if [ -z "$build" ]; then
    for candidate in build/release build/ci; do
        [ -x "$candidate/cli/lumiweft-export" ] && [ -x "$candidate/bench/export/bench_export" ] && build=$candidate && break
    done
fi
[ -n "$build" ] || { echo "compare-formats: build lumiweft-export and bench_export first or name the build folder" >&2; exit 1; }
characters=${2:-1000000}
runs=${3:-7}

echo "== per character, fastest of $runs (ns), and 1,000,000 / 32,767"
"$build/bench/export/bench_export" --benchmark_filter='^BM_Format/' --benchmark_repetitions="$runs" \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /^"BM_Format\/[0-9]+\/[0-9]+"$/ {
        split($1, part, "/"); n = part[3] + 0; name = $8; gsub(/"/, "", name); t = $11 * 1e9
        if (n == 32767) { if (!(name in small) || t < small[name]) small[name] = t }
        else if (!(name in large) || t < large[name]) large[name] = t
        if (!(name in seen)) { seen[name] = 1; order[++count] = name }
    } END {
        worst = 0
        for (k = 1; k <= count; ++k) {
            name = order[k]; ratio = large[name] / small[name]; if (ratio > worst) worst = ratio
            printf "  %-13s %7.1f %7.1f   %.2f\n", name, small[name], large[name], ratio
        }
        printf "  largest ratio %.2f\n", worst
    }'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
awk -v n="$characters" 'BEGIN { s = "Welcome to the Lumiweft. "; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }' >"$text"

ms() {
    local start end
    start=$(date +%s%N)
    "$build/cli/lumiweft-export" --format "$1" <"$text" >/dev/null
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
font=() span=()
for _ in $(seq "$runs"); do
    font+=("$(ms font)")
    span+=("$(ms span)")
done
stats() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%d %d", v[1], v[int((NR + 1) / 2)] }'; }
read -r font_best font_median <<<"$(stats "${font[@]}")"
read -r span_best span_median <<<"$(stats "${span[@]}")"
echo "== lumiweft-export on $characters characters, $runs pairs (ms, best and median)"
echo "  font $font_best $font_median"
echo "  span $span_best $span_median"
awk -v a="$span_best" -v b="$font_best" -v c="$span_median" -v d="$font_median" \
    'BEGIN { printf "  span / font: %.2f best, %.2f median\n", a / b, c / d }'
