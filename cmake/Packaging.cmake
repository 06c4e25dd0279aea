# A Debian package of the program: cpack -G DEB in the build tree gives lumiweft_<version>_<arch>.deb
# with the program, its menu entry, its AppStream description and its icons. The package's
# dependencies on the libraries it links (the Qt 6 runtime, ICU) are worked out from the
# program itself.
set(CPACK_PACKAGE_NAME "lumiweft")
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumiweft gives every character of a line of text its own colour, running smoothly through up to four colours in one of five blend types, shows the result live and copies it to the clipboard as HTML.")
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
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")

include(CPack)
