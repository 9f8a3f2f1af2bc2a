// The former decoding path, SDL_image, kept beside the tests and benchmarks
// as the reference the game's own decoder is held to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Decodes as the game did with SDL_image: the file from memory, converted
// to ARGB. False when SDL_image cannot decode it.
bool decodeWithSdlImage(const uint8_t* bytes, size_t size, platform::DecodedImage& image);
