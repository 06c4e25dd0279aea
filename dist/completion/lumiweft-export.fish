# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fish completion for lumiweft-export: its options and the blend-type names.

complete -c lumiweft-export -f
complete -c lumiweft-export -l text -x -d 'The text to colour (default: standard input)'
complete -c lumiweft-export -l color1 -x -d 'Color 1, as #RRGGBB or a number'
complete -c lumiweft-export -l color2 -x -d 'Color 2, as #RRGGBB or a number'
complete -c lumiweft-export -l color3 -x -d 'Color 3, as #RRGGBB or a number'
complete -c lumiweft-export -l color4 -x -d 'Color 4, as #RRGGBB or a number'
complete -c lumiweft-export -l blend -x -d 'The blend type' -a '
    two-color\t"One run from Color 1 to Color 3"
    fan-out\t"Odd places Color 1 to 3, even places Color 1 to 4"
    interleaved\t"Odd places Color 1 to 3, even places Color 2 to 4"
    fan-in\t"Odd places Color 1 to 3, even places Color 2 to 3"
    three-color\t"Color 1 to Color 2 to Color 3"'
complete -c lumiweft-export -l font-name -x -d 'The font face written by --include-font'
complete -c lumiweft-export -l font-size -x -d 'The font size in points written by --include-font'
complete -c lumiweft-export -l bold -d 'The font is bold'
complete -c lumiweft-export -l italic -d 'The font is italic'
complete -c lumiweft-export -l include-font -d 'Wrap the elements in a FONT element'
complete -c lumiweft-export -l use-tag -d 'Wrap everything in a LUMIWEFT element'
complete -c lumiweft-export -l document -d 'Write the HTML clipboard document'
complete -c lumiweft-export -l help -d 'Show the options and exit'
complete -c lumiweft-export -l version -d 'Show the version and exit'
