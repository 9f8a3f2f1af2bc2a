#include "platform/image_batch.h"

#include "platform/image_info.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <system_error>
#include <thread>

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
                    const std::function<bool()>& stopRequested, std::vector<DecodedImage>& decoded)
{
    // The largest first, so no thread is left with a big one at the end.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&images](size_t a, size_t b) { return images[a].size > images[b].size; });
    std::atomic<size_t> next{0};
    const auto decodeInTurn = [&](bool asksToStop) {
        for (size_t at = next++; at < order.size(); at = next++) {
            if (asksToStop && stopRequested && stopRequested()) {
                next = order.size();  // the helpers begin no other
                return;
            }
            decodeImage(images[order[at]].bytes, images[order[at]].size, decoded[order[at]]);
        }
    };
#ifdef __EMSCRIPTEN__
    (void)maxThreads;
    const size_t threads = 1;  // the browser build has no threads (and cannot catch their failure)
#else
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>(count, maxThreads == 0 ? processors : maxThreads);
#endif
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(decodeInTurn, false);
        } catch (const std::system_error&) {
            break;  // those running, this one included, share the rest
        }
    }
    decodeInTurn(true);
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace

std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t pixelBudget,
                                       unsigned maxThreads, const std::function<bool()>& stopRequested)
{
    std::vector<DecodedImage> decoded(images.size());
    const size_t together = imagesWithinBudget(images, pixelBudget);
    decodeTogether(images, together, maxThreads, stopRequested, decoded);
    size_t pixels = 0;
    for (size_t i = 0; i < together; ++i)
        pixels += decoded[i].argb.size();
    for (size_t i = together; i < images.size(); ++i) {
        if (pixels > pixelBudget) {
            decoded.resize(i);
            break;
        }
        if (stopRequested && stopRequested())
            break;
        decodeImage(images[i].bytes, images[i].size, decoded[i]);
        pixels += decoded[i].argb.size();
    }
    return decoded;
}

}  // namespace platform
