// Image files decoded from memory: PNG by the game's own reader, BMP by
// stb_image; and PNG writing.
#include "lib/image/decode_limit.h"
#include "lib/image/image_info.h"
#include "lib/png/png_file.h"
#include "platform/files.h"
#include "platform/platform.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform {

namespace {

// stb's RGBA bytes into the image as ARGB words.
void copyAsArgb(const uint8_t* rgba, DecodedImage& image)
{
    image.argb.resize(size_t(image.width) * size_t(image.height));
    for (uint32_t& pixel : image.argb) {
        pixel = uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
        rgba += 4;
    }
}

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    image = DecodedImage{};
    ImageInfo info;
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF || !readImageInfo(bytes, size, info) ||
        !imageSizeAllowed(info.width, info.height))
        return false;
    if (std::strcmp(info.format, "PNG") != 0 && std::strcmp(info.format, "BMP") != 0) {
        image.refusal = std::strcmp(info.format, "JPEG") == 0 ? "a JPEG picture; only PNG and BMP are decoded"
                                                              : "a GIF picture; only PNG and BMP are decoded";
        return false;
    }
    // Every buffer the decoder holds counts against what the header says it needs.
    const DecodeAllowance allowance(decodeHoldBytes(info));
    if (std::strcmp(info.format, "PNG") == 0)
        return png::decodePng(bytes, size, image);
    // stb's BMP reader fills whatever is missing with zeros, so a cut file
    // would otherwise decode.
    if (!bmpPixelsInside(bytes, size))
        return false;
    int width = 0, height = 0, channels = 0;
    uint8_t* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        image.refusal = stbi_failure_reason();
        return false;
    }
    bool sane = width == info.width && height == info.height;
    if (sane && !reserveDecodeBytes(statedPictureBytes(info))) {
        image.refusal = DecodeOverAllowance;
        sane = false;
    }
    if (sane) {
        image.width = width;
        image.height = height;
        // Decode threads run this too: a failed allocation must come back
        // as an empty slot, never end the game.
        try {
            copyAsArgb(rgba, image);
        } catch (const std::bad_alloc&) {
            image = DecodedImage{};
            image.refusal = "out of memory";
            sane = false;
        }
    }
    stbi_image_free(rgba);
    return sane;
}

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
