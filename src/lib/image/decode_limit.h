// What one decode may hold at once. Every buffer an image decoder allocates
// is counted against its thread's allowance before it is allocated, and the
// allowance is what the picture's header says its decode needs
// (decodeHoldBytes in image_info.h), which the batch counts against the run's
// picture budget before it lets the decode begin. A zlib stream inflates a
// thousand times over, so a few kilobytes could otherwise claim gigabytes.
#pragma once

#include <cstddef>

namespace platform {

// While one lives, the decoders on this thread may hold at most bytes at
// once; without one they are not held back.
class DecodeAllowance {
public:
    explicit DecodeAllowance(size_t bytes);
    ~DecodeAllowance();
    DecodeAllowance(const DecodeAllowance&) = delete;
    DecodeAllowance& operator=(const DecodeAllowance&) = delete;

private:
    size_t previousLeft;
};

// Counts bytes against the allowance, for a buffer about to be allocated
// and held until the decode ends. False, counting nothing, when they do not
// fit: the decoder then refuses the picture (DecodeOverAllowance).
bool reserveDecodeBytes(size_t bytes);

constexpr const char* DecodeOverAllowance = "it needs more memory than its size and format account for";

// malloc, realloc and free for decoders written in C (stb_image): blocks
// counted against the allowance while they live, null when over it.
void* decodeAllocate(size_t bytes);
void* decodeReallocate(void* block, size_t bytes);
void decodeFree(void* block);

}  // namespace platform
