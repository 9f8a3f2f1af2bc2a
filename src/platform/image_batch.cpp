#include "platform/image_batch.h"

#include "lib/image/image_info.h"
#include "platform/ordered_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// What an image costs a budget: the picture it holds once decoded, and all
// its decode holds at once, the picture included. 64-bit, since a browser
// build's size_t would overflow over a few large pictures.
struct ImageCost {
    uint64_t picture = 0;
    uint64_t hold = 0;
};

ImageCost costOf(const EncodedImage& image)
{
    ImageInfo info;
    if (image.bytes == nullptr || !readImageInfo(image.bytes, image.size, info))
        return {};
    return {statedPictureBytes(info), decodeHoldBytes(info)};
}

// How many images, from the first, fit in the budget: each with the
// pictures of those before it.
size_t admittedImages(const std::vector<ImageCost>& costs, uint64_t budget)
{
    uint64_t pictures = 0;
    for (size_t i = 0; i < costs.size(); ++i) {
        if (costs[i].hold > budget - pictures)
            return i;
        pictures += costs[i].picture;
    }
    return costs.size();
}

// The bytes a batch holds, the pictures it made and the decodes under way,
// kept within its budget: the decodes take their turns in the order given,
// each once all it holds fits.
class HeldBytes {
public:
    HeldBytes(uint64_t budget, uint64_t held) : budget_(budget), held_(held) {}

    // Waits for turn and room; false once stopped.
    bool take(size_t turn, uint64_t bytes)
    {
        std::unique_lock hold(lock_);
        changed_.wait(hold, [&] { return stopped_ || (turn == nextTurn_ && bytes <= budget_ - held_); });
        if (stopped_)
            return false;
        held_ += bytes;
        ++nextTurn_;
        changed_.notify_all();
        return true;
    }

    void giveBack(uint64_t bytes)
    {
        {
            const std::lock_guard hold(lock_);
            held_ -= bytes;
        }
        changed_.notify_all();
    }

    // No decode begins any more; those waiting for their turn give it up.
    void stop()
    {
        {
            const std::lock_guard hold(lock_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    const uint64_t budget_;
    uint64_t held_;
    size_t nextTurn_ = 0;
    bool stopped_ = false;
};

// The images left to decode, in the order they take their turns: the largest
// first, so no thread is left with a big one at the end, when the budget
// holds every picture and the work of as many decodes at once as there are
// threads; else in order, so that a decode waits only for those before it,
// whose pictures its admission counted.
std::vector<size_t> decodeOrder(const std::vector<EncodedImage>& images, const std::vector<ImageCost>& costs,
                                const std::vector<uint8_t>& attempted, size_t threads, uint64_t budget)
{
    std::vector<size_t> order;
    std::vector<uint64_t> work;
    uint64_t pictures = 0;
    for (size_t i = 0; i < costs.size(); ++i) {
        pictures += costs[i].picture;
        if (attempted[i] == 0) {
            order.push_back(i);
            work.push_back(costs[i].hold - costs[i].picture);
        }
    }
    const size_t together = std::min(threads, work.size());
    std::partial_sort(work.begin(), work.begin() + long(together), work.end(), std::greater<>());
    uint64_t largestWork = 0;
    for (size_t i = 0; i < together; ++i)
        largestWork += work[i];
    if (pictures + largestWork <= budget)
        std::stable_sort(order.begin(), order.end(),
                         [&images](size_t a, size_t b) { return images[a].size > images[b].size; });
    return order;
}

unsigned threadsFor(size_t images, unsigned maxThreads)
{
#ifdef __EMSCRIPTEN__
    (void)images, (void)maxThreads;
    return 1;  // the browser build has no threads (and cannot catch their failure)
#else
    return unsigned(std::min<size_t>(images, maxThreads == 0 ? usableProcessors() : maxThreads));
#endif
}

// Decodes the images admitted under the budget that were not attempted yet,
// marking each one it decodes or refuses as attempted. The pictures already
// in decoded count as held from the start.
void decodeAdmitted(const std::vector<EncodedImage>& images, const std::vector<ImageCost>& costs, uint64_t budget,
                    unsigned maxThreads, const std::function<bool()>& stopRequested,
                    std::vector<DecodedImage>& decoded, std::vector<uint8_t>& attempted)
{
    uint64_t heldAlready = 0;
    for (const DecodedImage& image : decoded)
        heldAlready += image.argb.size() * sizeof(uint32_t);
    const unsigned threads = threadsFor(costs.size(), maxThreads);
    const std::vector<size_t> order = decodeOrder(images, costs, attempted, threads, budget);
    HeldBytes held(budget, heldAlready);
    std::atomic<size_t> next{0};
    const auto decodeInTurn = [&](bool asksToStop) {
        for (size_t turn = next++; turn < order.size(); turn = next++) {
            if (asksToStop && stopRequested && stopRequested()) {
                next = order.size();  // the helpers begin no other
                held.stop();
                return;
            }
            const size_t i = order[turn];
            if (!held.take(turn, costs[i].hold))
                return;
            decodeImage(images[i].bytes, images[i].size, decoded[i]);
            attempted[i] = 1;
            const uint64_t kept = decoded[i].argb.size() * sizeof(uint32_t);  // never more than stated
            held.giveBack(costs[i].hold - std::min(kept, costs[i].hold));
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < threads; ++i) {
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

// The images admitted under the budget, decoded but those attempted already
// (whose results decoded holds).
std::vector<DecodedImage> decodeBatch(const std::vector<EncodedImage>& images, size_t budget, unsigned maxThreads,
                                      const std::function<bool()>& stopRequested,
                                      std::vector<DecodedImage> decoded, std::vector<uint8_t>& attempted)
{
    std::vector<ImageCost> costs;
    for (const EncodedImage& image : images)
        costs.push_back(costOf(image));
    const size_t admitted = admittedImages(costs, budget);
    costs.resize(admitted);
    decoded.resize(admitted);
    attempted.resize(admitted);
    decodeAdmitted(images, costs, budget, maxThreads, stopRequested, decoded, attempted);
    return decoded;
}

// The decode begun by decodeAhead. Its thread alone writes decoded and
// attempted until it is joined; the images' bytes are the caller's. Never
// destroyed, so that the caller's records may wait for it at exit, in
// whatever order they go.
struct DecodeAhead {
    std::vector<EncodedImage> images;
    std::vector<DecodedImage> decoded;
    std::vector<uint8_t> attempted;  // by image: decoded or refused
    std::thread worker;
    std::atomic<bool> dropped{false};  // begin no other image: what is decoded goes unused
    size_t taken = 0;
    size_t within = 0;  // the browser's: how many of images the budget holds
    size_t next = 0;    // the browser's: the next of them to decode
};

DecodeAhead& ahead()
{
    static DecodeAhead* const record = new DecodeAhead;
    return *record;
}

// Moves the images decoded or refused ahead that are among images into
// decoded, marking them attempted.
std::vector<uint8_t> takeDecodedAhead(const std::vector<EncodedImage>& images, std::vector<DecodedImage>& decoded)
{
    DecodeAhead& job = ahead();
    std::vector<uint8_t> attempted(images.size(), 0);
    if (job.worker.joinable())
        job.worker.join();
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = 0; j < job.decoded.size(); ++j) {
            const EncodedImage& done = job.images[j];
            if (done.bytes != images[i].bytes || done.size != images[i].size || job.attempted[j] == 0)
                continue;
            decoded[i] = std::move(job.decoded[j]);
            job.attempted[j] = 0;
            attempted[i] = 1;
            ++job.taken;
            break;
        }
    return attempted;
}

}  // namespace

size_t budgetedBytes(const EncodedImage& image) { return size_t(costOf(image).picture); }

std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t budget, unsigned maxThreads,
                                       const std::function<bool()>& stopRequested)
{
    std::vector<DecodedImage> decoded(images.size());
    std::vector<uint8_t> attempted = takeDecodedAhead(images, decoded);
    return decodeBatch(images, budget, maxThreads, stopRequested, std::move(decoded), attempted);
}

void decodeAhead(std::vector<EncodedImage> images, size_t budget, unsigned maxThreads)
{
    dropDecodedAhead();
#ifndef __EMSCRIPTEN__  // the browser build has no threads: see continueDecodingAhead
    DecodeAhead& job = ahead();
    job.images = std::move(images);
    job.dropped = false;
    try {
        job.worker = std::thread([&job, budget, maxThreads] {
            job.attempted.assign(job.images.size(), 0);
            job.decoded = decodeBatch(job.images, budget, maxThreads, [&job] { return job.dropped.load(); },
                                      std::vector<DecodedImage>(job.images.size()), job.attempted);
        });
    } catch (const std::system_error&) {
        job.images.clear();  // no thread: each image decodes when it is loaded
    }
#else
    (void)maxThreads;  // decoded between the animation frames, see continueDecodingAhead
    DecodeAhead& job = ahead();
    std::vector<ImageCost> costs;
    for (const EncodedImage& image : images)
        costs.push_back(costOf(image));
    job.within = admittedImages(costs, budget);
    job.images = std::move(images);
    job.decoded.assign(job.images.size(), DecodedImage{});
    job.attempted.assign(job.images.size(), 0);
    job.next = 0;
    job.dropped = false;
#endif
}

// One image after another, in order: each was admitted with the pictures of
// those before it, so each fits in the budget when its turn comes.
void continueDecodingAhead(double milliseconds)
{
#ifdef __EMSCRIPTEN__
    DecodeAhead& job = ahead();
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (; job.next < job.within && !job.dropped && spent() < milliseconds; ++job.next) {
        decodeImage(job.images[job.next].bytes, job.images[job.next].size, job.decoded[job.next]);
        job.attempted[job.next] = 1;
    }
#else
    (void)milliseconds;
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
    job.attempted.clear();
    job.within = job.next = 0;
}

size_t imagesTakenAhead() { return ahead().taken; }

}  // namespace platform
