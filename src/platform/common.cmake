# The platform's common part, the same on every target: files, clock,
# threads, image decoding, sound mixing, messages and the headless backend.
# A target's CMake builds these with its own backend's sources.
set(PLATFORM_COMMON_SOURCES
  audio/mixer.cpp
  audio/sample_reader.cpp
  audio/voices.cpp
  clock.cpp
  config_file.cpp
  dispatch.cpp
  files.cpp
  folders.cpp
  headless/headless.cpp
  headless/input_feed.cpp
  image.cpp
  image_batch.cpp
  messages.cpp
  ordered_jobs.cpp
  save_writer.cpp
  stb_codecs.cpp
  threads.cpp
  tick_step.cpp)
list(TRANSFORM PLATFORM_COMMON_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# How a POSIX system (Linux, emscripten) does the files, the save file's
# replace, the process's start and its use; win32/ has Windows' own.
set(PLATFORM_POSIX_SOURCES
  files.cpp
  process.cpp
  save_file.cpp
  usage.cpp)
list(TRANSFORM PLATFORM_POSIX_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/posix/)
