#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Peak memory of lumiweft-export per byte of input: the peak resident size (/usr/bin/time -v) of
# a run on BYTES bytes of ASCII text, less that of a run on an empty text, divided by BYTES. The
# text comes from a file and from a pipe; extra arguments go to the tool (--use-tag, --format).
#
#   bench/cli/peak-memory.sh [LUMIWEFT_EXPORT] [BYTES] [ARGUMENTS...]
#
# LUMIWEFT_EXPORT defaults to build/release/cli/lumiweft-export, then build/ci/cli/lumiweft-export;
# BYTES to 100000000. Needs /usr/bin/time (Debian: apt-get install time).
set -euo pipefail
cd "$(dirname "$0")/../.."

. bench/export-tool.sh
find_export_tool peak-memory "${1:-}"
[ -x /usr/bin/time ] || { echo "peak-memory: /usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
bytes=${2:-100000000}
shift $(( $# < 2 ? $# : 2 ))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c "$bytes" /dev/zero | tr '\0' 'a' >"$work/text"
: >"$work/empty"

# Peak resident size in kilobytes of one run; the text on standard input.
peak_kb() {
    /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null
    cat "$work/peak"
}

base=$(peak_kb "$tool" "$@" <"$work/empty")
from_file=$(peak_kb "$tool" "$@" <"$work/text")
from_pipe=$(cat "$work/text" | peak_kb "$tool" "$@")
for way in file pipe; do
    peak=$from_file
    [ "$way" = pipe ] && peak=$from_pipe
    awk -v way="$way" -v peak="$peak" -v base="$base" -v n="$bytes" 'BEGIN {
        printf "%s: %d kB peak, %d kB for an empty text: %.2f bytes per input byte\n",
            way, peak, base, (peak - base) * 1024 / n }'
done
