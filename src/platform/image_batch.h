// Decoding the images of one pack together, on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct EncodedImage {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// What an image takes of a picture budget once it is decoded or refused:
// the bytes of the ARGB picture its header states. A refused picture costs
// what it would have held, so that refused work is bounded like the rest.
size_t budgetedBytes(const EncodedImage& image);

// Decodes the images in order as decodeImage would, as long as each fits in
// the budget (bytes): an image is decoded when the pictures of those before
// it (budgetedBytes) and all its own decode holds at once (decodeHoldBytes,
// image_info.h) fit; the first that does not, and those after it, are left
// out. Returns when all are done, one result per image admitted. They are
// decoded several at once on up to maxThreads threads (0: one per processor
// it may run on), never holding more than the budget together. An image
// that does not decode comes back with width 0. stopRequested, when given,
// is asked on the calling thread before each image it takes; once it says
// yes no image is begun any more, and those not begun come back with width 0.
std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t budget,
                                       unsigned maxThreads = 0, const std::function<bool()>& stopRequested = {});

// Begins decoding the images in the background, as decodeImages would with
// this budget and these threads, and returns at once. A later decodeImages
// takes each of its images decoded here (the same bytes at the same address)
// instead of decoding it again, also one refused here, after waiting for
// this decode to end. The caller keeps the bytes until dropDecodedAhead.
void decodeAhead(std::vector<EncodedImage> images, size_t budget, unsigned maxThreads);

// The browser build, which has no threads, decodes ahead between its
// animation frames instead: each call decodes the next of decodeAhead's
// images, one after another, until milliseconds have passed (an image begun
// is finished). Elsewhere the threads do it and this does nothing.
void continueDecodingAhead(double milliseconds);

// Stops the background decode (the images begun are finished), waits for
// it and frees what was not taken.
void dropDecodedAhead();

// How many images decodeImages has taken from background decodes so far,
// decoded or refused.
size_t imagesTakenAhead();

}  // namespace platform
