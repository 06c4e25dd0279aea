#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes app/startup-functions.txt: the program's own functions that run from its start to its
# first painted frame, as the linker's section names know them, sorted by name (the order in
# which callgrind meets them varies from run to run with the threads; together is what counts).
# Run on a build of the program (its functions are the same with or without the list) on an X
# server of its own (Xvfb with openbox, through tests/x11/with-x), with empty settings.
# Run it again when the start-up changes much: a function missing from the list still runs, from
# wherever the linker put it.
#   bench/app/startup-order.sh [build-dir]   (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
. "$root/bench/app/session.sh"
in_session x11 "$0" "$build"
program=$build/app/lumiweft
need_built "$0" "$program"
command -v valgrind >/dev/null || { echo "startup-order: valgrind is not installed" >&2; exit 1; }
make_work

# Once to make the settings file, once measured.
LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1 "$program" >/dev/null 2>&1
# What runs once the first frame is on the screen (the forms taken down, the exit) is left out:
# callgrind writes the profile up to DestroyForms as a part of its own (.1), the rest at the end.
LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1 valgrind --tool=callgrind --demangle=no --dump-before=_Z12DestroyFormsv \
    --callgrind-out-file="$work/callgrind.out" "$program" >/dev/null 2>&1
[ -f "$work/callgrind.out.1" ] || { echo "startup-order: the program did not reach DestroyForms" >&2; exit 1; }

nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u >"$work/defined"
python3 - "$work/callgrind.out.1" "$work/defined" "$program" >"$root/app/startup-functions.txt" <<'PY'
import re
import sys

profile, defined_file, program = sys.argv[1:]
defined = set(open(defined_file).read().split())
objects, functions, current, seen = {}, {}, None, set()
for line in open(profile):
    line = line.rstrip("\n")
    m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
    if m:
        if m.group(3):
            objects[m.group(2)] = m.group(3)
        if m.group(1) == "ob":
            current = objects[m.group(2)]
        continue
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
    if m:
        if m.group(3):
            functions[m.group(2)] = m.group(3)
        if m.group(1) == "fn" and current == program:
            seen.add(functions[m.group(2)].split("'")[0])  # 'N marks a recursion depth

# A complete-object constructor or destructor is often an alias of the base-object one, whose
# section holds the code: both names are listed.
names = {variant for name in seen for variant in (name, re.sub(r"([CD])1(E|I)", r"\g<1>2\2", name))}
# REUSE-IgnoreStart (the list's own header, not this script's)
print("# SPDX-FileCopyrightText: 2026 Quillmere")
print("# SPDX-License-Identifier: GPL-3.0-or-later")
# REUSE-IgnoreEnd
print("#")
print("# The program's functions that run from its start to its first frame, laid out first by the")
print("# linker (cmake/LumiweftStartupOrder.cmake). Made by bench/app/startup-order.sh: do not edit.")
print("\n".join(sorted(names & defined)))
PY
echo "startup-order: $(grep -vc '^#' "$root/app/startup-functions.txt") functions in app/startup-functions.txt"
