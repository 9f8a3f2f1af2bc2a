# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64-x86_64.cmake):
# the game on the Win32 backend, linked statically so that the program
# imports system DLLs only, with its resources (icon 101, version, manifest);
# the game data comes from a native build (GLOAMHALL_WINDOWS_DATA), whose
# tools run on the build machine. scripts/windows-build drives both.
set(GLOAMHALL_WINDOWS_DATA "" CACHE PATH "The data/ folder of a native build (pictures, sounds, glyphs)")
set(GLOAMHALL_WINDOWS_ICON "" CACHE FILEPATH "The window icon as a .ico file (the native build's windows_icon)")
if(NOT EXISTS "${GLOAMHALL_WINDOWS_DATA}/pic" OR NOT EXISTS "${GLOAMHALL_WINDOWS_ICON}")
  message(FATAL_ERROR "The Windows build needs GLOAMHALL_WINDOWS_DATA (a native build's data/) and "
                      "GLOAMHALL_WINDOWS_ICON (its windows/gloamhall.ico): use scripts/windows-build")
endif()
set(WIN32_DIR ${CMAKE_SOURCE_DIR}/src/platform/win32)

# Windows 10's API, wide (UTF-16) calls throughout.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
# Everything in the program itself: no libstdc++, libgcc or winpthread DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
# No link time in the program's header and no symbols in it: the same
# sources make the same bytes, and the download stays small.
add_link_options(-Wl,--no-insert-timestamp -s)

# The common platform code, which every target builds unchanged, and the
# Windows backend in place of the POSIX and SDL parts.
set(WIN32_PLATFORM_SOURCES
  comforts.cpp
  files.cpp
  gamepad.cpp
  input.cpp
  message_box.cpp
  present.cpp
  process.cpp
  save_file.cpp
  sound_output.cpp
  text.cpp
  usage.cpp
  window.cpp
  window_proc.cpp)
list(TRANSFORM WIN32_PLATFORM_SOURCES PREPEND ${WIN32_DIR}/)
add_library(gloamplatform STATIC ${PLATFORM_COMMON_SOURCES} ${WIN32_PLATFORM_SOURCES})
target_include_directories(gloamplatform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gloamplatform PUBLIC gloamlib)
# The decoder's headers (libstb-dev) alone, not the rest of the host's /usr/include.
find_path(STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
foreach(header stb_image.h stb_image_write.h)
  configure_file(${STB_INCLUDE_DIR}/stb/${header} ${CMAKE_BINARY_DIR}/stb/stb/${header} COPYONLY)
endforeach()
target_include_directories(gloamplatform SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/stb)
find_package(Threads REQUIRED)
target_link_libraries(gloamplatform PUBLIC Threads::Threads ole32 ksuser winmm shell32 gdi32 user32 psapi)

# The resources: the version in the forms the resource compiler and the
# manifest want, the icon and the manifest by their paths.
set(GLOAMHALL_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(GLOAMHALL_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(GLOAMHALL_MANIFEST ${CMAKE_BINARY_DIR}/gloamhall.manifest)
configure_file(${WIN32_DIR}/gloamhall.manifest ${GLOAMHALL_MANIFEST} @ONLY)
configure_file(${WIN32_DIR}/gloamhall.rc.in ${CMAKE_BINARY_DIR}/gloamhall.rc @ONLY)

add_executable(gloamhall WIN32 ${CMAKE_SOURCE_DIR}/src/main.cpp ${CMAKE_SOURCE_DIR}/src/runner.cpp
  ${CMAKE_BINARY_DIR}/gloamhall.rc)
target_link_libraries(gloamhall PRIVATE gloamgame gloamplatform)
target_compile_definitions(gloamhall PRIVATE GLOAMHALL_VERSION="${PROJECT_VERSION}")
set_property(SOURCE ${CMAKE_BINARY_DIR}/gloamhall.rc APPEND PROPERTY OBJECT_DEPENDS
  ${GLOAMHALL_WINDOWS_ICON} ${GLOAMHALL_MANIFEST})

# The game's decode of the picture fixtures (tools/picturehash), which
# tests/windows/run compares with the lines every build prints.
add_executable(picturehash ${CMAKE_SOURCE_DIR}/tools/picturehash/picturehash.cpp)
target_link_libraries(picturehash PRIVATE gloamlib)

# The data beside the program, as the zip and the installer hold it.
add_custom_target(windows_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLOAMHALL_WINDOWS_DATA} ${CMAKE_BINARY_DIR}/data
  COMMENT "Copying the game data beside gloamhall.exe")

# The packages: gloamhall-VERSION-windows-x64.zip (the program, its data,
# LICENSE, CREDITS and a README with the controls, in one folder) and the
# NSIS installer of the same files. Their files' times are SOURCE_DATE_EPOCH,
# else the last commit's, so that making them again gives the same bytes.
set(release_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT release_epoch)
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT release_epoch MATCHES "^[0-9]+$")
  set(release_epoch 0)
endif()
set(package_name gloamhall-${PROJECT_VERSION}-windows-x64)
set(windows_zip ${CMAKE_BINARY_DIR}/${package_name}.zip)
set(windows_installer ${CMAKE_BINARY_DIR}/${package_name}-setup.exe)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging/windows)
add_custom_command(OUTPUT ${windows_zip} ${windows_installer}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_BINARY_DIR}/package-stage -DEXE=$<TARGET_FILE:gloamhall>
          -DDATA=${GLOAMHALL_WINDOWS_DATA} -DSOURCE=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DEPOCH=${release_epoch} -DZIP=${windows_zip} -DINSTALLER=${windows_installer}
          -DNSIS_SCRIPT=${packaging_dir}/gloamhall.nsi -P ${packaging_dir}/packages.cmake
  DEPENDS gloamhall ${packaging_dir}/packages.cmake ${packaging_dir}/gloamhall.nsi ${packaging_dir}/README.txt.in
          ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS
  COMMENT "Packing ${package_name}.zip and its installer"
  VERBATIM)
add_custom_target(windows_packages ALL DEPENDS ${windows_zip} ${windows_installer})

# The unit tests that apply to Windows, cross-built with googletest's
# sources (/usr/src/googletest) and run under wine by tests/windows/run:
# the game's own (no system in them, so the same code as on Linux is
# checked on this compiler and C library) and the platform's that need no
# POSIX, with the Windows backend's own.
if(GLOAMHALL_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
  file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS
    ${TESTS_DIR}/draw/*.cpp ${TESTS_DIR}/input/*.cpp ${TESTS_DIR}/story/*.cpp ${TESTS_DIR}/world/*.cpp
    ${TESTS_DIR}/world_state/*.cpp ${TESTS_DIR}/windows/*.cpp)
  list(FILTER WINDOWS_TEST_SOURCES EXCLUDE REGEX "/endtoend_test\\.cpp$")
  list(APPEND WINDOWS_TEST_SOURCES
    ${TESTS_DIR}/audio/wave_test.cpp
    ${TESTS_DIR}/frontend/boot_test.cpp ${TESTS_DIR}/frontend/frontend_fixture.cpp
    ${TESTS_DIR}/frontend/menu_test.cpp ${TESTS_DIR}/frontend/options_test.cpp ${TESTS_DIR}/frontend/title_test.cpp
    ${TESTS_DIR}/gfx/blend_test.cpp ${TESTS_DIR}/gfx/gfx_fixture.cpp ${TESTS_DIR}/gfx/image_pack_test.cpp
    ${TESTS_DIR}/gfx/raster_test.cpp
    ${TESTS_DIR}/lib/cursor_test.cpp ${TESTS_DIR}/lib/input_script_test.cpp ${TESTS_DIR}/lib/random_test.cpp
    ${TESTS_DIR}/lib/view_test.cpp
    ${TESTS_DIR}/platform/image_batch_test.cpp ${TESTS_DIR}/platform/mixer_test.cpp
    ${TESTS_DIR}/platform/ordered_jobs_test.cpp ${TESTS_DIR}/platform/tick_step_test.cpp
    ${TESTS_DIR}/shell/records_test.cpp ${TESTS_DIR}/shell/scene_test.cpp ${TESTS_DIR}/support/tick_driver.cpp)
  add_executable(gloamwintests ${WINDOWS_TEST_SOURCES})
  target_include_directories(gloamwintests PRIVATE ${TESTS_DIR})
  target_link_libraries(gloamwintests PRIVATE gloamgame gloamplatform gtest gtest_main)
  target_compile_definitions(gloamwintests PRIVATE
    GLOAMHALL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GLOAMHALL_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # Console programs: their output goes where wine's caller reads it.
  set_target_properties(gloamwintests PROPERTIES WIN32_EXECUTABLE OFF)
endif()
