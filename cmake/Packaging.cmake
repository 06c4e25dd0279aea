# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A Debian package of the program: cpack -G DEB in the build tree gives lumiweft_<version>_<arch>.deb
# with the programs, their manual pages, the shell completion, the menu entry, the AppStream
# description, the icons and the package's copyright and changelog. The package's dependencies
# on the libraries it links (the Qt 6 runtime, ICU) are worked out from the program itself.
set(CPACK_PACKAGE_NAME "lumiweft")
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The extended description as the control file shows it: lines within 80 columns, a lone "."
# for an empty line (CPack indents each line by one blank).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Lumiweft is a small desktop utility for web authors. Type one line of"
    "text, pick up to four colours and one of five blend types, and every"
    "character gets its own colour, so that the colours run smoothly along the"
    "line. The window shows the coloured text live; one command puts the same"
    "colours on the clipboard as HTML, one FONT element per character, as"
    "plain text and in the HTML clipboard format."
    "."
    "Colour schemes, the font, the window's placement and the options are kept"
    "per user. The command-line tool lumiweft-export gives the same HTML to"
    "scripts.")
set(CPACK_PACKAGE_CONTACT "Quillmere <lumiweft@quillmere.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Lumiweft")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_PACKAGE_NAME "lumiweft")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmere.org/lumiweft")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 and Wayland platform plugins live in a package of their own, which no library names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Wayland sessions run the program natively with the wayland plugin; Qt's own dialogs speak the
# user's language with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland, qt6-translations-l10n")

include(CPack)
