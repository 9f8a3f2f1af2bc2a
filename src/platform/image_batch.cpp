#include "platform/image_batch.h"

#include "platform/image_info.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace platform {

namespace {

// The images before the first one whose stated sizes, added up before it,
// pass the budget. Decoded sizes are never larger than stated ones, so each
// of these images would be decoded one by one too.
size_t imagesWithinBudget(const std::vector<EncodedImage>& images, size_t pixelBudget)
{
    size_t stated = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        if (stated > pixelBudget)
            return i;
        ImageInfo info;
        if (images[i].bytes != nullptr && readImageInfo(images[i].bytes, images[i].size, info))
            stated += size_t(info.width) * size_t(info.height);
    }
    return images.size();
}

void decodeTogether(const std::vector<EncodedImage>& images, size_t count, unsigned maxThreads,
                    std::vector<DecodedImage>& decoded)
{
    // The largest first, so no thread is left with a big one at the end.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&images](size_t a, size_t b) { return images[a].size > images[b].size; });
    struct Work {
        const std::vector<EncodedImage>& images;
        const std::vector<size_t>& order;
        std::vector<DecodedImage>& decoded;
        std::atomic<size_t> next{0};
    } work{images, order, decoded};
    const auto decodeInTurn = [](void* data) -> int {
        Work& shared = *static_cast<Work*>(data);
        for (size_t at = shared.next++; at < shared.order.size(); at = shared.next++) {
            const size_t image = shared.order[at];
            decodeImage(shared.images[image].bytes, shared.images[image].size, shared.decoded[image]);
        }
        return 0;
    };
    // SDL_image sets its decoders up on first use; do it here, before any
    // thread could race to it. SDL's own threads free what SDL keeps per
    // thread (the error text of an image that fails) when they end.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const unsigned processors = unsigned(std::max(1, SDL_GetCPUCount()));
    const size_t threads = std::min<size_t>(count, maxThreads == 0 ? processors : maxThreads);
    std::vector<SDL_Thread*> helpers;
    for (size_t i = 1; i < threads; ++i) {
        SDL_Thread* helper = SDL_CreateThread(decodeInTurn, "decode", &work);
        if (helper == nullptr)
            break;  // those running, this one included, share the rest
        helpers.push_back(helper);
    }
    decodeInTurn(&work);
    for (SDL_Thread* helper : helpers)
        SDL_WaitThread(helper, nullptr);
}

}  // namespace

std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t pixelBudget,
                                       unsigned maxThreads)
{
    std::vector<DecodedImage> decoded(images.size());
    const size_t together = imagesWithinBudget(images, pixelBudget);
    decodeTogether(images, together, maxThreads, decoded);
    size_t pixels = 0;
    for (size_t i = 0; i < together; ++i)
        pixels += decoded[i].argb.size();
    for (size_t i = together; i < images.size(); ++i) {
        if (pixels > pixelBudget) {
            decoded.resize(i);
            break;
        }
        decodeImage(images[i].bytes, images[i].size, decoded[i]);
        pixels += decoded[i].argb.size();
    }
    return decoded;
}

}  // namespace platform
