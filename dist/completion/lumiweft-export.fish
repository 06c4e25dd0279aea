# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Fish completion for lumiweft-export: its options and the names of blend types, formats and
# colour spaces.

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
complete -c lumiweft-export -l space -x -d 'The colour space of each blend step' -a '
    srgb\t"The program\'s own arithmetic (the default)"
    oklab\t"Perceptual steps"'
complete -c lumiweft-export -l background -x -d 'The background colour, for --min-contrast'
complete -c lumiweft-export -l min-contrast -x -d 'Report characters below this WCAG contrast ratio'
complete -c lumiweft-export -l decode -d 'Read an output back and write its plain text'
complete -c lumiweft-export -l json -d 'With --decode, write the characters and colours as JSON'
complete -c lumiweft-export -l format -x -d 'The output format' -a '
    font\t"One FONT element per character (HTML, the default)"
    span\t"One span element per character (HTML)"
    accessible\t"Spans hidden from screen readers beside a plain copy (HTML)"
    css\t"One element with a CSS gradient (HTML)"
    bbcode\t"BBCode colour tags, for forums"
    minimessage\t"MiniMessage colour tags, for game servers"
    mc-ampersand\t"Ampersand colour codes, for game chat plugins"
    mc-section\t"Section-sign colour codes, for game clients and files"
    mc-json\t"JSON text components"
    ansi\t"24-bit ANSI colour codes, for terminals"
    ansi256\t"The nearest of the 256 xterm colours, for terminals"'
complete -c lumiweft-export -l merge -d 'Neighbours of one colour share an element or code'
complete -c lumiweft-export -l budget -x -d 'Fail when the output is longer than N characters'
complete -c lumiweft-export -l help -d 'Show the options and exit'
complete -c lumiweft-export -l version -d 'Show the version and exit'
