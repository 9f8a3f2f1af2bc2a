// Image files decoded from memory with SDL_image, and PNG writing.
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// Larger pictures are refused before decoding: the header alone must not
// make us allocate gigabytes.
constexpr int MaxImageSide = 16384;
constexpr int64_t MaxImagePixels = int64_t{1} << 25;

bool sizeIsSane(const ImageInfo& info)
{
    return info.width <= MaxImageSide && info.height <= MaxImageSide &&
           int64_t{info.width} * info.height <= MaxImagePixels;
}

// The loaded pixels as ARGB in the image. Without palette or colour key they
// are converted straight into it, so no second surface is held while several
// images decode at once; otherwise SDL's surface conversion turns the colour
// key into alpha.
bool copyAsArgb(SDL_Surface* loaded, DecodedImage& image)
{
    const int pitch = loaded->w * 4;
    image.argb.resize(size_t(loaded->w) * size_t(loaded->h));
    if (loaded->format->palette == nullptr && !SDL_HasColorKey(loaded)) {
        SDL_LockSurface(loaded);
        const bool converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                                 loaded->pitch, SDL_PIXELFORMAT_ARGB8888, image.argb.data(), pitch) == 0;
        SDL_UnlockSurface(loaded);
        return converted;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr)
        return false;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(image.argb.data() + size_t(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(pitch));
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    image = DecodedImage{};
    ImageInfo info;
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF || !readImageInfo(bytes, size, info) || !sizeIsSane(info))
        return false;
    if (std::strcmp(info.format, "PNG") == 0 && !pngChunksInside(bytes, size))
        return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (stream == nullptr)
        return false;
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (loaded == nullptr)
        return false;
    const bool sane = loaded->w == info.width && loaded->h == info.height && copyAsArgb(loaded, image);
    SDL_FreeSurface(loaded);
    if (!sane) {
        image = DecodedImage{};
        return false;
    }
    image.width = info.width;
    image.height = info.height;
    return true;
}

bool writePng(const std::string& path, const uint32_t* argb, int width, int height)
{
    if (argb == nullptr || width <= 0 || height <= 0)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return false;
    // Encoded in memory first, so that the file is written by one checked
    // write: a PNG never compresses to more than its pixels, a filter byte
    // per row and the stream's framing.
    std::vector<uint8_t> png(size_t(width) * size_t(height) * 4 + size_t(height) + (size_t{1} << 20));
    SDL_RWops* stream = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    const bool encoded = stream != nullptr && IMG_SavePNG_RW(surface, stream, 0) == 0;
    const std::string encodeError = SDL_GetError();
    if (stream != nullptr) {
        png.resize(static_cast<size_t>(SDL_RWtell(stream)));
        SDL_RWclose(stream);
    }
    SDL_FreeSurface(surface);
    FileFailure failure{false, encodeError};
    if (!encoded || !writeWholeFile(path, png.data(), png.size(), &failure)) {
        warn(path + ": cannot write the PNG: " + failure.reason);
        return false;
    }
    return true;
}

}  // namespace platform
