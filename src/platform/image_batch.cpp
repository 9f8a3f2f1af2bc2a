#include "platform/image_batch.h"

#include "lib/image/image_info.h"
#include "platform/ordered_jobs.h"

#include <algorithm>
#include <atomic>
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

// Decodes the first count images but those already decoded (ready).
void decodeTogether(const std::vector<EncodedImage>& images, size_t count, unsigned maxThreads,
                    const std::function<bool()>& stopRequested, std::vector<DecodedImage>& decoded,
                    const std::vector<bool>& ready)
{
    // The largest first, so no thread is left with a big one at the end.
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i)
        if (!ready[i])
            order.push_back(i);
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
    const size_t threads = std::min<size_t>(order.size(), maxThreads == 0 ? usableProcessors() : maxThreads);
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

std::vector<DecodedImage> decodeBatch(const std::vector<EncodedImage>& images, size_t pixelBudget,
                                      unsigned maxThreads, const std::function<bool()>& stopRequested,
                                      std::vector<DecodedImage> decoded, const std::vector<bool>& ready)
{
    const size_t together = imagesWithinBudget(images, pixelBudget);
    decodeTogether(images, together, maxThreads, stopRequested, decoded, ready);
    size_t pixels = 0;
    for (size_t i = 0; i < together; ++i)
        pixels += decoded[i].argb.size();
    for (size_t i = together; i < images.size(); ++i) {
        if (pixels > pixelBudget) {
            decoded.resize(i);
            break;
        }
        if (!ready[i]) {
            if (stopRequested && stopRequested())
                break;
            decodeImage(images[i].bytes, images[i].size, decoded[i]);
        }
        pixels += decoded[i].argb.size();
    }
    return decoded;
}

// The decode begun by decodeAhead. Its thread alone writes decoded until it
// is joined; the images' bytes are the caller's. Never destroyed, so that
// the caller's records may wait for it at exit, in whatever order they go.
struct DecodeAhead {
    std::vector<EncodedImage> images;
    std::vector<DecodedImage> decoded;
    std::thread worker;
    std::atomic<bool> dropped{false};  // begin no other image: what is decoded goes unused
    size_t taken = 0;
};

DecodeAhead& ahead()
{
    static DecodeAhead* const record = new DecodeAhead;
    return *record;
}

// Moves the images decoded ahead that are among images into decoded.
std::vector<bool> takeDecodedAhead(const std::vector<EncodedImage>& images, std::vector<DecodedImage>& decoded)
{
    DecodeAhead& job = ahead();
    std::vector<bool> ready(images.size(), false);
    if (job.worker.joinable())
        job.worker.join();
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = 0; j < job.decoded.size(); ++j) {
            const EncodedImage& done = job.images[j];
            if (done.bytes != images[i].bytes || done.size != images[i].size || job.decoded[j].width <= 0)
                continue;
            decoded[i] = std::move(job.decoded[j]);
            job.decoded[j] = DecodedImage{};
            ready[i] = true;
            ++job.taken;
            break;
        }
    return ready;
}

}  // namespace

std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t pixelBudget,
                                       unsigned maxThreads, const std::function<bool()>& stopRequested)
{
    std::vector<DecodedImage> decoded(images.size());
    const std::vector<bool> ready = takeDecodedAhead(images, decoded);
    return decodeBatch(images, pixelBudget, maxThreads, stopRequested, std::move(decoded), ready);
}

void decodeAhead(std::vector<EncodedImage> images, size_t pixelBudget, unsigned maxThreads)
{
    dropDecodedAhead();
#ifndef __EMSCRIPTEN__  // the browser build has no threads: each image decodes when it is loaded
    DecodeAhead& job = ahead();
    job.images = std::move(images);
    job.dropped = false;
    try {
        job.worker = std::thread([&job, pixelBudget, maxThreads] {
            const std::vector<bool> none(job.images.size(), false);
            job.decoded = decodeBatch(job.images, pixelBudget, maxThreads, [&job] { return job.dropped.load(); },
                                      std::vector<DecodedImage>(job.images.size()), none);
        });
    } catch (const std::system_error&) {
        job.images.clear();  // no thread: each image decodes when it is loaded
    }
#else
    (void)images, (void)pixelBudget, (void)maxThreads;
#endif
}

void dropDecodedAhead()
{
    DecodeAhead& job = ahead();
    job.dropped = true;
    if (job.worker.joinable())
        job.worker.join();
    job.images.clear();
    job.decoded.clear();
}

size_t imagesTakenAhead() { return ahead().taken; }

}  // namespace platform
