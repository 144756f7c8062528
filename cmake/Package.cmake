# The Debian package: `cpack -G DEB` in a Release build folder makes
# quarvelin-dash-editor_<version>_<arch>.deb with the three programs, the desktop entry, the icon
# and the splash sound. dpkg-shlibdeps finds the libraries the programs need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvelin-dash-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarvelin Motorsport Electronics")
set(CPACK_PACKAGE_CONTACT "Quarvelin Motorsport Electronics")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mirror, drive and program a Quarvelin dash; upload and view its logs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Mirror, drive and program a Quarvelin dash; upload and view its logs\n\
The pit-lane companion of the Quarvelin dash display unit: it mirrors the dash over a serial\n\
cable, uploads and charts its data logs, and reads, burns and verifies its configuration and\n\
the engine-control maps. dasheditor is the desktop program, dashctl the command-line tool and\n\
dashsim a simulated dash on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The log library's SQLite driver is a Qt plugin, loaded at run time: dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_STRIP_FILES ON)
include(CPack)
