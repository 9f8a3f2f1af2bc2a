// The one build of the stb image reader and writer. Only BMP is compiled
// into the reader: PNG has the game's own (png/), and this version's JPEG
// and GIF readers write out of bounds on some malformed files. Files come
// from memory, never by name; every block the reader allocates is counted
// against what the picture being decoded can need (decode_limit.h).
#include <cstdlib>

#include "lib/image/decode_limit.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MALLOC(bytes) platform::decodeAllocate(bytes)
#define STBI_REALLOC(block, bytes) platform::decodeReallocate(block, bytes)
#define STBI_FREE(block) platform::decodeFree(block)
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
