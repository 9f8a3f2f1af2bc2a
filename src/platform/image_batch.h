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

// Decodes the images in order as decodeImage would, as long as the pixels
// decoded before an image stay within pixelBudget: the images before that
// point several at once, on up to maxThreads threads (0: one per processor it may run on),
// the rest one by one. Returns when all are done, one result per image
// reached: the first image over the budget and those after it are left out.
// An image that does not decode comes back with width 0. stopRequested,
// when given, is asked on the calling thread before each image it takes;
// once it says yes no image is begun any more, and those not begun come
// back with width 0.
std::vector<DecodedImage> decodeImages(const std::vector<EncodedImage>& images, size_t pixelBudget,
                                       unsigned maxThreads = 0, const std::function<bool()>& stopRequested = {});

// Begins decoding the images in the background, as decodeImages would with
// this budget and these threads, and returns at once. A later decodeImages
// takes each of its images decoded here (the same bytes at the same address)
// instead of decoding it again, after waiting for this decode to end. The
// caller keeps the bytes until dropDecodedAhead.
void decodeAhead(std::vector<EncodedImage> images, size_t pixelBudget, unsigned maxThreads);

// Stops the background decode (the images begun are finished), waits for
// it and frees what was not taken.
void dropDecodedAhead();

// How many images decodeImages has taken from background decodes so far.
size_t imagesTakenAhead();

}  // namespace platform
