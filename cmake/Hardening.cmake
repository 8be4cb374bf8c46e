# The packaged programs: the same sources and cores once more, built with
# the distribution's hardening flags (dpkg-buildflags with every hardening
# feature: fortified functions, the stack protector, read-only relocations
# bound at start). The programs in bin/ and every test keep the plain
# flags, so the plain and sanitizer test builds stay as they are; a
# sanitizer build makes no package and builds none of this.
#
#   <build>/packaged/{zorbalt,zorbalt.x86}   what `cmake --install` and cpack ship
if(ZORBALT_SANITIZE STREQUAL "")
  find_program(ZORBALT_DPKG_BUILDFLAGS dpkg-buildflags)
endif()

set(ZORBALT_PACKAGED_DIR ${CMAKE_BINARY_DIR}/packaged)
if(ZORBALT_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${ZORBALT_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(ZORBALT_HARDENING_${kind} UNIX_COMMAND "${flags}")
  endforeach()
  set(ZORBALT_HARDENING_COMPILE ${ZORBALT_HARDENING_CPPFLAGS} ${ZORBALT_HARDENING_CXXFLAGS})
  zorbalt_add_core(zorbalt_core_packaged OFF)
  zorbalt_add_core(zorbalt_core_legacy_packaged ON)
  foreach(core zorbalt_core_packaged zorbalt_core_legacy_packaged)
    target_compile_options(${core} PRIVATE ${ZORBALT_HARDENING_COMPILE})
  endforeach()
endif()

# The programs to install: the hardened ones where dpkg-buildflags is,
# else those of bin/.
function(zorbalt_add_packaged_programs)
  if(NOT ZORBALT_DPKG_BUILDFLAGS)
    set(ZORBALT_INSTALLED_PROGRAMS zorbalt zorbalt_legacy PARENT_SCOPE)
    return()
  endif()
  add_executable(zorbalt_packaged app/main.cpp)
  target_link_libraries(zorbalt_packaged PRIVATE zorbalt_core_packaged)
  add_executable(zorbalt_legacy_packaged app/main.cpp)
  target_link_libraries(zorbalt_legacy_packaged PRIVATE zorbalt_core_legacy_packaged)
  foreach(program zorbalt_packaged zorbalt_legacy_packaged)
    target_compile_options(${program} PRIVATE ${ZORBALT_HARDENING_COMPILE})
    target_link_options(${program} PRIVATE ${ZORBALT_HARDENING_LDFLAGS})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZORBALT_PACKAGED_DIR})
  endforeach()
  set_target_properties(zorbalt_packaged PROPERTIES OUTPUT_NAME zorbalt)
  set_target_properties(zorbalt_legacy_packaged PROPERTIES OUTPUT_NAME zorbalt.x86)
  set(ZORBALT_INSTALLED_PROGRAMS zorbalt_packaged zorbalt_legacy_packaged PARENT_SCOPE)
endfunction()
