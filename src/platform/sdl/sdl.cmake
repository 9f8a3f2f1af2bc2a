# The SDL window's backend (Linux): video, events, sound output, pads.
set(PLATFORM_SDL_SOURCES
  comforts.cpp
  gamepad.cpp
  message_box.cpp
  overlay.cpp
  present.cpp
  scancodes.cpp
  sound_output.cpp
  window.cpp
  x11_errors.cpp)
list(TRANSFORM PLATFORM_SDL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
