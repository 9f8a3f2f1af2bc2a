# The browser build: the game and the web backend to WebAssembly, and the
# static site around them in site/ (the page, gloamhall.js and .wasm, and the
# game data a native build made, given as GLOAMHALL_WEB_DATA).
set(GLOAMHALL_WEB_DATA "" CACHE PATH "The data/ folder of a native build (pictures, sounds, icons)")
set(GLOAMHALL_WEB_TITLE "" CACHE FILEPATH "The title as a PNG, shown behind the progress bar (the icon when empty)")

# The common platform sources and the browser's own.
set(WEB_PLATFORM_SOURCES
  dom_keys.cpp
  input.cpp
  present.cpp
  sound_output.cpp
  storage.cpp
  tick_pacer.cpp
  touch.cpp
  window.cpp)
list(TRANSFORM WEB_PLATFORM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
list(APPEND WEB_PLATFORM_SOURCES ${PLATFORM_COMMON_SOURCES} ${PLATFORM_POSIX_SOURCES})

add_library(gloamplatform STATIC ${WEB_PLATFORM_SOURCES})
# WebAssembly's 128-bit SIMD for the compiler's own vectorising of the plain
# C++ loops (blends, the frame's conversion): the same integer arithmetic,
# so the same pixels, which the golden replays in the browser check.
foreach(target gloamlib gloamgame gloamplatform)
  target_compile_options(${target} PRIVATE -msimd128)
endforeach()
target_include_directories(gloamplatform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gloamplatform PUBLIC gloamlib)
# The decoder's headers (libstb-dev) alone, not the rest of the host's
# /usr/include, which is not emscripten's.
find_path(STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
foreach(header stb_image.h stb_image_write.h)
  configure_file(${STB_INCLUDE_DIR}/stb/${header} ${CMAKE_BINARY_DIR}/stb/stb/${header} COPYONLY)
endforeach()
target_include_directories(gloamplatform SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/stb)

# The game's decode of picture files under node (tools/picturehash), for
# the test that the browser build makes the native build's pixels.
add_executable(picturehash ${CMAKE_SOURCE_DIR}/tools/picturehash/picturehash.cpp)
target_link_libraries(picturehash PRIVATE gloamlib)
# Compiled at once: this emscripten would fetch() the .wasm, which node cannot for a path.
target_link_options(picturehash PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(gloamhall ${CMAKE_SOURCE_DIR}/src/main.cpp ${CMAKE_SOURCE_DIR}/src/runner.cpp)
target_link_libraries(gloamhall PRIVATE gloamgame gloamplatform)
target_compile_definitions(gloamhall PRIVATE GLOAMHALL_VERSION="${PROJECT_VERSION}")
set_target_properties(gloamhall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
# The page starts main itself once the data is in, with the data and save
# folders on the command line; the save folder is IndexedDB's (idbfs).
target_link_options(gloamhall PRIVATE
  -sENVIRONMENT=web -sINVOKE_RUN=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=FS,callMain -sEXIT_RUNTIME=0 -lidbfs.js
  # Called by the page alone, so named here for the linker to keep.
  -sEXPORTED_FUNCTIONS=_main,_web_touch_button,_web_touch_pointer)

# The page, the title picture and the data beside the program; the
# manifest lists the site's files for the service worker (all but itself).
set(PAGE_DIR ${CMAKE_SOURCE_DIR}/src/platform/web/page)
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${PAGE_DIR}/*)
set(TITLE_PICTURE ${GLOAMHALL_WEB_TITLE})
if(NOT TITLE_PICTURE)
  set(TITLE_PICTURE ${GLOAMHALL_WEB_DATA}/icon/gloamhall-256.png)
endif()
set(SITE_FILES index.html gloamhall.js gloamhall.wasm title.png)
foreach(page_file ${PAGE_FILES})
  get_filename_component(name ${page_file} NAME)
  if(NOT name STREQUAL "index.html" AND NOT name STREQUAL "gloamhall-sw.js")
    list(APPEND SITE_FILES ${name})
  endif()
endforeach()
string(REPLACE ";" "\\;" SITE_FILES_ARGUMENT "${SITE_FILES}")
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PAGE_FILES} ${SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TITLE_PICTURE} ${SITE_DIR}/title.png
  COMMAND ${CMAKE_COMMAND} -DDATA=${GLOAMHALL_WEB_DATA} -DSITE=${SITE_DIR} "-DSITE_FILES=${SITE_FILES_ARGUMENT}"
          -P ${CMAKE_SOURCE_DIR}/src/platform/web/site_data.cmake
  DEPENDS ${PAGE_FILES} ${TITLE_PICTURE}
  COMMENT "Assembling the site in ${SITE_DIR}")
add_dependencies(site gloamhall)

# The WebAssembly SIMD row kernels against the scalar reference, run under
# node by tests/web/kernels.test.js.
add_executable(blend_kernel_test ${CMAKE_SOURCE_DIR}/tests/web/blend_kernels.cpp)
target_link_libraries(blend_kernel_test PRIVATE gloamgame)
target_include_directories(blend_kernel_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(blend_kernel_test PRIVATE -msimd128)
# One file: this emscripten fetches a separate .wasm with node's fetch, which
# takes no file paths.
target_link_options(blend_kernel_test PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)

# The browser kernels' timing (bench/web-bench.js runs it under node).
add_executable(quad_timing ${CMAKE_SOURCE_DIR}/bench/wasm/quad_timing.cpp)
target_link_libraries(quad_timing PRIVATE gloamgame gloamplatform)
target_link_options(quad_timing PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
