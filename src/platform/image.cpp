// PNG writing, for screenshots; decoding is the pure library's
// (lib/image/decode_image.cpp).
#include "platform/files.h"
#include "platform/platform.h"

#include <stb/stb_image_write.h>

#include <string>

namespace platform {

namespace {

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

bool writePng(const std::string& path, const uint32_t* argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    std::string rgba(size_t(width) * size_t(height) * 4, '\0');
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        rgba[4 * i] = char(argb[i] >> 16);
        rgba[4 * i + 1] = char(argb[i] >> 8);
        rgba[4 * i + 2] = char(argb[i]);
        rgba[4 * i + 3] = char(argb[i] >> 24);
    }
    std::string png;
    if (stbi_write_png_to_func(appendBytes, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        warn(path + ": cannot write the PNG: the picture cannot be encoded");
        return false;
    }
    // Written by one checked write and close; a file not written whole is removed.
    FileFailure failure;
    if (!writeWholeFile(path, reinterpret_cast<const uint8_t*>(png.data()), png.size(), &failure)) {
        warn(path + ": cannot write the PNG: " + failure.reason);
        return false;
    }
    return true;
}

}  // namespace platform
