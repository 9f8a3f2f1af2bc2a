// The one build of the stb image reader. Only BMP and JPEG are compiled in:
// PNG and the other formats have the game's own (lib/png/, lib/formats/),
// and a JPEG reaches it only after its structure was checked
// (lib/formats/jpeg_structure.cpp), since this version trusts a scan's
// tables and decodes any number of scans. Files come from memory, never by
// name; every block the reader allocates is counted against what the
// picture being decoded can need (decode_limit.h).
#include <cstdlib>

#include "lib/image/decode_limit.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MALLOC(bytes) platform::decodeAllocate(bytes)
#define STBI_REALLOC(block, bytes) platform::decodeReallocate(block, bytes)
#define STBI_FREE(block) platform::decodeFree(block)
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
