# The Debian package of the two programs, the desktop entry, the icon and the AppStream file:
# `make package` (cpack -G DEB in the build directory) writes kadrum_<version>_<arch>.deb, which
# `apt install ./kadrum_*.deb` installs with the Qt libraries it needs.
set(KADRUM_PACKAGE_MAINTAINER "Kadrum developers" CACHE STRING
    "Maintainer field of the Debian package (name <e-mail>)")
if(KADRUM_EMAIL AND KADRUM_PACKAGE_MAINTAINER STREQUAL "Kadrum developers")
    set(KADRUM_PACKAGE_MAINTAINER "Kadrum developers <${KADRUM_EMAIL}>")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kadrum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo renamer: names from the shot date and a number")
set(CPACK_PACKAGE_DESCRIPTION [=[
Kadrum (Кадрум) gathers the pictures of one shoot, from several cameras and
memory cards, into one list, orders them by name, by file time, by the shot
time from EXIF or by hand, and copies them into a target directory under names
made of a date by a template and a sequence number. kadrum-cli does the same
on the command line.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KADRUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(KADRUM_HOME_PAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KADRUM_HOME_PAGE}")
endif()
# The shared libraries the programs link (libc, libstdc++, Qt's core, gui and widgets) with the
# versions dpkg-shlibdeps reads from the system. The plugins Qt loads at run time are no link
# dependency: the X11 platform and JPEG plugins come with libqt6gui6, and Wayland and Qt's own
# translations are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
