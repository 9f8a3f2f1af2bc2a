// The image reader's allocations, held to what the picture being decoded can
// need: a zlib stream inflates a thousand times over, so a few kilobytes of
// PNG could otherwise claim gigabytes and seconds.
#pragma once

#include <cstddef>

namespace platform {

// While one lives, a block the reader asks for on this thread larger than
// bytes is refused (the reader then reports the picture out of memory).
class DecodeBlockLimit {
public:
    explicit DecodeBlockLimit(size_t bytes);
    ~DecodeBlockLimit();
    DecodeBlockLimit(const DecodeBlockLimit&) = delete;
    DecodeBlockLimit& operator=(const DecodeBlockLimit&) = delete;

private:
    size_t previous;
};

void* decodeAllocate(size_t bytes);
void* decodeReallocate(void* block, size_t bytes);

}  // namespace platform
