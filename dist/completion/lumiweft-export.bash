# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Bash completion for lumiweft-export: its options and the values that have names (blend types,
# formats, colour spaces). It needs nothing from the bash-completion package, which loads it on
# demand from its completions folder.

_lumiweft_export()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev= prefix=
    local options="--text --color1 --color2 --color3 --color4 --blend --font-name --font-size
        --bold --italic --include-font --use-tag --document --space --background --min-contrast
        --format --merge --budget --decode --json --help --version"
    local blends="two-color fan-out interleaved fan-in three-color"
    local formats="font span accessible css bbcode minimessage mc-ampersand mc-section mc-json
        ansi ansi256"
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

    # With '=' among the word breaks (the default), "--blend=fa" arrives as the three words
    # "--blend" "=" "fa", and only "fa" is replaced; without it, as one word replaced whole.
    if [ "$cur" = "=" ]; then
        cur=
    elif [ "$prev" = "=" ] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    fi

    COMPREPLY=()
    case $prev in
    --blend)
        mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "$blends" -- "$cur")
        return 0
        ;;
    --format)
        mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "$formats" -- "$cur")
        return 0
        ;;
    --space)
        mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "srgb oklab" -- "$cur")
        return 0
        ;;
    --text | --color[1-4] | --background | --font-name | --font-size | --min-contrast | --budget)
        return 0 # free values: nothing to offer
        ;;
    esac
    if [[ $cur == -* || -z $cur ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    fi
    return 0
}
complete -F _lumiweft_export lumiweft-export
