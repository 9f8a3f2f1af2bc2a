// The one build of the stb image writer, for screenshots (writePng). The
// reader is built in the pure library (lib/image/stb_reader.cpp).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
