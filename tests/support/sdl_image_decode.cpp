/*
 * Decodes picture bytes with SDL_image, converts the surface to 32-bit ARGB and copies it into the
 * caller's image, which is left empty when a step fails.
 */
#include "support/sdl_image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool decodeWithSdlImage(const uint8_t* bytes, size_t size, platform::DecodedImage& image)
{
    image = platform::DecodedImage{};
    // The 1 has SDL_image close the stream, even when loading fails.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
    if (loaded == nullptr)
        return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr)
        return false;
    image.width = argb->w;
    image.height = argb->h;
    image.argb.resize(size_t(argb->w) * size_t(argb->h));
    SDL_LockSurface(argb);
    // Rows may be padded, so pitch can exceed four bytes per pixel.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(image.argb.data() + size_t(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}
