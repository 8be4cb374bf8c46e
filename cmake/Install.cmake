# Installation: both programs with their data folders in one program folder,
# a launcher on the PATH, and a desktop entry with the game's own icon.
#
#   cmake --install <build> --prefix <p>
#     <p>/lib/zorbalt/{zorbalt,zorbalt.x86,zorbalt_addon/,zorbalt_img/,zorbalt_sound/}
#     <p>/bin/zorbalt                                      the launcher (current build)
#     <p>/share/applications/zorbalt.desktop
#     <p>/share/icons/hicolor/128x128/apps/zorbalt.png
#
# The programs find their data beside their own file, so the folder must stay
# whole; the launcher only points at it.
set(ZORBALT_INSTALL_PROGRAM_DIR lib/zorbalt)

install(TARGETS zorbalt zorbalt_legacy RUNTIME DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${ZORBALT_PROGRAM_DIR}/zorbalt_img ${ZORBALT_PROGRAM_DIR}/zorbalt_sound
        DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR})
# Shipped empty: the add-on it may hold is the player's own.
install(DIRECTORY DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR}/zorbalt_addon)

set(ZORBALT_LAUNCHER_RELATIVE_PROGRAM ../${ZORBALT_INSTALL_PROGRAM_DIR}/zorbalt)
configure_file(${CMAKE_SOURCE_DIR}/dist/zorbalt.in ${CMAKE_BINARY_DIR}/dist/zorbalt @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/dist/zorbalt DESTINATION bin)

# The desktop entry names the launcher by its full path, known only when the
# install runs (--prefix may differ from the configured prefix). It is written
# straight to its destination, so that two installs from one build tree at
# once cannot hand each other their paths.
install(CODE "
  set(ZORBALT_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/zorbalt\")
  set(zorbalt_desktop \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/zorbalt.desktop\")
  message(STATUS \"Installing: \${zorbalt_desktop}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/zorbalt.desktop.in\" \"\${zorbalt_desktop}\" @ONLY)
")
install(FILES ${CMAKE_BINARY_DIR}/share/zorbalt.png DESTINATION share/icons/hicolor/128x128/apps)
