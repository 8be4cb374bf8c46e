# The browser build: the current program as a static page (page, script,
# WebAssembly and packed data), built by `tools/dev.sh web` with Emscripten
# against the libraries tools/web/deps.sh builds.
#
#   <build>/site/   index.html, page.{js,css}, zorbalt.{js,wasm,data,worker.js}
set(ZORBALT_WEB_DEPS "" CACHE PATH "Where tools/web/deps.sh installed the browser's libraries")
set(ZORBALT_WEB_DATA "" CACHE PATH "A desktop build's program folder, whose data folders the page packs")
foreach(folder ZORBALT_WEB_DEPS ZORBALT_WEB_DATA)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${folder} must name a folder (see tools/dev.sh web)")
  endif()
endforeach()
# The page has no fonts of its own: the build machine's free sans-serif
# face is packed into its data.
find_file(ZORBALT_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(ZORBALT_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ZORBALT_PAGE_DIR ${CMAKE_SOURCE_DIR}/platform/web/page)

add_library(zorbalt_core STATIC ${ZORBALT_PLATFORM_SOURCES} ${ZORBALT_GAME_SOURCES} ${ZORBALT_PORT_SOURCES})
target_include_directories(zorbalt_core PUBLIC ${CMAKE_SOURCE_DIR}
                           ${ZORBALT_WEB_DEPS}/include ${ZORBALT_WEB_DEPS}/include/SDL2)
target_link_libraries(zorbalt_core PUBLIC zorbalt_palette
  ${ZORBALT_WEB_DEPS}/lib/libSDL2_ttf.a ${ZORBALT_WEB_DEPS}/lib/libfreetype.a
  ${ZORBALT_WEB_DEPS}/lib/libSDL2.a ${ZORBALT_WEB_DEPS}/lib/libpng16.a ${ZORBALT_WEB_DEPS}/lib/libz.a)

add_executable(zorbalt app/main.cpp)
target_link_libraries(zorbalt PRIVATE zorbalt_core)
set_target_properties(zorbalt PROPERTIES SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${ZORBALT_SITE_DIR})
file(GLOB ZORBALT_PAGE_FILES CONFIGURE_DEPENDS ${ZORBALT_PAGE_DIR}/*)
set_property(TARGET zorbalt APPEND PROPERTY LINK_DEPENDS ${ZORBALT_PAGE_FILES}
             ${CMAKE_SOURCE_DIR}/platform/web/canvas-size-library.js)
target_link_options(zorbalt PRIVATE
  -pthread
  # The program's main loop blocks: it runs on a worker, the page's own
  # thread stays free for the browser.
  -sPROXY_TO_PTHREAD=1 -sPTHREAD_POOL_SIZE=12
  -sINITIAL_MEMORY=268435456
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,worker
  # SDL's audio on a page that starts without sound (a file: make and the
  # shell would each take the names' dollar signs).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library-functions.json"
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  # The page frees what the program hands it (platform/web/PlayerFiles.cpp),
  # and keeps the canvas's size in the program's memory (PageCanvasSize.cpp,
  # which nothing else in the program calls).
  -sEXPORTED_FUNCTIONS=_main,_free,_zorbalt_canvas_size_word
  -sMINIFY_HTML=0
  -lidbfs.js
  --js-library ${CMAKE_SOURCE_DIR}/platform/web/canvas-size-library.js
  --shell-file ${ZORBALT_PAGE_DIR}/shell.html
  "SHELL:--preload-file ${ZORBALT_WEB_DATA}/zorbalt_img@/zorbalt/zorbalt_img"
  "SHELL:--preload-file ${ZORBALT_WEB_DATA}/zorbalt_sound@/zorbalt/zorbalt_sound"
  "SHELL:--preload-file ${ZORBALT_WEB_FONT}@/fonts/DejaVuSans.ttf")
# Function names kept in the WebAssembly for the browser's profiler
# (tools/bench-web/profile.mjs); a bigger file, so not in the page players get.
option(ZORBALT_WEB_PROFILING "Keep function names for the browser's profiler" OFF)
if(ZORBALT_WEB_PROFILING)
  target_link_options(zorbalt PRIVATE --profiling-funcs)
endif()
add_custom_command(TARGET zorbalt POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBALT_SITE_DIR}/zorbalt.html ${ZORBALT_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${ZORBALT_PAGE_DIR}/page.js ${ZORBALT_PAGE_DIR}/page.css ${ZORBALT_SITE_DIR})
