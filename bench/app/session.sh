# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the benchmark scripts that run the program in a session of its own:
#   in_session x11|wayland SCRIPT ARGS...
#       runs SCRIPT again with ARGS inside its own X server with openbox (tests/x11/with-x) or its
#       own sway (tests/wayland/with-wayland), unless it already runs there;
#   need_built SCRIPT BINARY...
#       stops the script with a message when a binary is not built;
#   make_work
#       sets `work` to a fresh folder, removed at the end (with the program, when `pid` names
#       one still running), and the settings folder to one inside it, never the user's;
#   save_text CHARACTERS [REPEATED]
#       saves a text of CHARACTERS characters, REPEATED over and over (default "a"), in the
#       program's settings file there.
# The script sets `root` (the top of the tree) before sourcing this.
in_session() {
    local kind=$1 script=$2
    shift 2
    [ "${LUMIWEFT_BENCH_IN_SESSION:-}" = "$kind" ] && return 0
    local runner=$root/tests/x11/with-x
    [ "$kind" = wayland ] && runner=$root/tests/wayland/with-wayland
    LUMIWEFT_BENCH_IN_SESSION=$kind exec "$runner" "$script" "$@"
}

need_built() {
    local script=$1 binary
    shift
    for binary in "$@"; do
        [ -x "$binary" ] || { echo "$(basename "$script" .sh): $binary is not built" >&2; exit 1; }
    done
}

make_work() {
    work=$(mktemp -d)
    pid=""
    trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
    export XDG_CONFIG_HOME=$work/config # never the user's settings
    mkdir -p "$XDG_CONFIG_HOME/Quillmere"
}

save_text() {
    local characters=$1 repeated=${2:-a}
    {
        printf '[SETTINGS]\nTEXT='
        head -c "$characters" < <(yes "$repeated" | tr -d '\n')
        printf '\n'
    } >"$XDG_CONFIG_HOME/Quillmere/Lumiweft.ini"
}
