# Installation: both programs (built with the distribution's hardening flags,
# cmake/Hardening.cmake) with their data folders in one program folder,
# a launcher on the PATH, a desktop entry, the icon in four sizes, the
# AppStream metainfo and the manual page.
#
#   cmake --install <build> --prefix <p>
#     <p>/lib/zorbalt/{zorbalt,zorbalt.x86,zorbalt_addon/,zorbalt_img/,zorbalt_sound/}
#     <p>/bin/zorbalt                 the launcher (current build); <p>/games/zorbalt
#                                     when <p> is /usr, as Debian keeps its games
#     <p>/share/applications/zorbalt.desktop
#     <p>/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/zorbalt.png
#     <p>/share/metainfo/org.zorbalt.zorbalt.metainfo.xml
#     <p>/share/man/man6/zorbalt.6.gz
#     <p>/share/doc/zorbalt/{copyright,changelog.gz}
#     <p>/share/lintian/overrides/zorbalt
#
# The programs find their data beside their own file, so the folder must stay
# whole; the launcher only points at it.
set(ZORBALT_INSTALL_PROGRAM_DIR lib/zorbalt)

install(TARGETS ${ZORBALT_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${ZORBALT_PROGRAM_DIR}/zorbalt_img ${ZORBALT_PROGRAM_DIR}/zorbalt_sound
        DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR})
# Shipped empty: the add-on it may hold is the player's own.
install(DIRECTORY DESTINATION ${ZORBALT_INSTALL_PROGRAM_DIR}/zorbalt_addon)

# The launcher's folder and the desktop entry's full path to it are known
# only when the install runs (--prefix may differ from the configured
# prefix). The entry is written straight to its destination, so that two
# installs from one build tree at once cannot hand each other their paths.
set(ZORBALT_LAUNCHER_RELATIVE_PROGRAM ../${ZORBALT_INSTALL_PROGRAM_DIR}/zorbalt)
configure_file(${CMAKE_SOURCE_DIR}/dist/zorbalt.in ${CMAKE_BINARY_DIR}/dist/zorbalt @ONLY)
install(CODE "
  set(zorbalt_launcher_dir \"\${CMAKE_INSTALL_PREFIX}/bin\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zorbalt_launcher_dir \"/usr/games\")
  endif()
  file(INSTALL \"${CMAKE_BINARY_DIR}/dist/zorbalt\" DESTINATION \"\${zorbalt_launcher_dir}\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  set(ZORBALT_DESKTOP_EXEC \"\${zorbalt_launcher_dir}/zorbalt\")
  set(zorbalt_desktop \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/zorbalt.desktop\")
  message(STATUS \"Installing: \${zorbalt_desktop}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/dist/zorbalt.desktop.in\" \"\${zorbalt_desktop}\" @ONLY)
")
install(DIRECTORY ${ZORBALT_ICON_DIR} DESTINATION share/icons)

configure_file(${CMAKE_SOURCE_DIR}/dist/zorbalt.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/org.zorbalt.zorbalt.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/org.zorbalt.zorbalt.metainfo.xml DESTINATION share/metainfo)

# Debian wants the manual page and the changelog compressed, and the same
# bytes from every build (-n leaves out the name and time).
find_program(ZORBALT_GZIP gzip REQUIRED)
set(ZORBALT_PACKAGE_MAINTAINER "Zorbalt maintainers <maintainers@users.noreply.c-seed-be45b8da.example>"
    CACHE STRING "The package's maintainer, as Debian writes one: Name <address>")
configure_file(${CMAKE_SOURCE_DIR}/dist/zorbalt.6.in ${CMAKE_BINARY_DIR}/dist/zorbalt.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
foreach(page zorbalt.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${page}.gz
    COMMAND ${ZORBALT_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/dist/${page} > ${CMAKE_BINARY_DIR}/dist/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/dist/${page})
endforeach()
add_custom_target(zorbalt_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/zorbalt.6.gz
                                           ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/zorbalt.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
        DESTINATION share/doc/zorbalt)
# What lintian would say of the layout on purpose, with why.
install(FILES ${CMAKE_SOURCE_DIR}/dist/lintian-overrides DESTINATION share/lintian/overrides RENAME zorbalt)
