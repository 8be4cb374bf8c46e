# The Debian package, from this build's install rules:
#   cpack -G DEB --config <build>/CPackConfig.cmake   ->  zorbalt_<version>_amd64.deb
# Its files are those of `cmake --install --prefix /usr`; its dependencies
# are found by dpkg-shlibdeps from what the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbalt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZORBALT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORBALT_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "arcade shooter: clear the playfield of a crowd of nerds
A crowd of 200 nerds wanders over a scrolling playfield. Pick one of eight
weapons on the panel, aim with the mouse and clear the field; when the last
nerd is gone the game tells you how many shots it took. Everything is drawn
in software into 8-bit indexed pictures and every sound is mixed in
software. The package holds the current build and the legacy build.")
# The desktop entry and the launcher name /usr: the install runs with that
# prefix into a staging folder, rather than with the staging folder as prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Packages land in the build folder's packages/, apart from its other files.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
