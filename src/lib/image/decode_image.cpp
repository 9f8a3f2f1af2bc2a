// Image files decoded from memory, the format told by their content: PNG by
// the game's own reader, JPEG and BMP by stb_image after the game's own
// checks, run-length BMP, TGA, DDS, PNM, PFM and HDR by the game's own
// (lib/formats/).
#include "lib/image/decode_image.h"

#include "lib/formats/formats.h"
#include "lib/image/decode_limit.h"
#include "lib/image/image_info.h"
#include "lib/png/png_file.h"

#include <stb/stb_image.h>

#include <cstring>
#include <new>
#include <string_view>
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

// JPEG and the BMP kinds stb_image reads, from its RGBA bytes.
bool decodeWithStb(const uint8_t* bytes, size_t size, const ImageInfo& info, DecodedImage& image)
{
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

using FormatDecoder = const char* (*)(const uint8_t* bytes, size_t size, DecodedImage& image);

bool decodeWith(FormatDecoder decode, const uint8_t* bytes, size_t size, DecodedImage& image)
{
    const char* why = nullptr;
    try {
        why = decode(bytes, size, image);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    if (why == nullptr)
        return true;
    image = DecodedImage{};
    image.refusal = why;
    return false;
}

struct OwnDecoder {
    const char* format;
    FormatDecoder decode;
};

constexpr OwnDecoder ownDecoders[] = {
    {"DDS", formats::decodeDds}, {"TGA", formats::decodeTga}, {"PNM", formats::decodePnm},
    {"PFM", formats::decodePnm}, {"HDR", formats::decodeHdr},
};

bool refuse(DecodedImage& image, const char* why)
{
    image.refusal = why;
    return false;
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    image = DecodedImage{};
    ImageInfo info;
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF)
        return false;
    if (!readImageInfo(bytes, size, info))
        return refuse(image, std::strcmp(info.format, "unknown") == 0
                                 ? "not a picture in a format the game reads"
                                 : "a picture whose header is malformed or cut short");
    if (!imageSizeAllowed(info.width, info.height))
        return refuse(image, "a picture over 16384 pixels a side or 33554432 pixels in all");
    // Every buffer the decoder holds counts against what the header says it needs.
    const DecodeAllowance allowance(decodeHoldBytes(info));
    const std::string_view format = info.format;
    if (format == "PNG")
        return png::decodePng(bytes, size, image);
    if (format == "GIF")
        return refuse(image, "a GIF picture, a format packs do not hold");
    if (format == "BMP" && formats::bmpIsRunLength(bytes, size))
        return decodeWith(formats::decodeBmpRunLength, bytes, size, image);
    // stb's BMP reader fills whatever is missing with zeros, so a cut file
    // would otherwise decode.
    if (format == "BMP" && !bmpPixelsInside(bytes, size))
        return refuse(image, "the BMP file ends before its last pixel row");
    if (format == "JPEG")
        if (const char* why = formats::checkJpegStructure(bytes, size))
            return refuse(image, why);
    if (format == "BMP" || format == "JPEG")
        return decodeWithStb(bytes, size, info, image);
    for (const OwnDecoder& own : ownDecoders)
        if (format == own.format)
            return decodeWith(own.decode, bytes, size, image);
    return refuse(image, "not a picture in a format the game reads");
}

}  // namespace platform
