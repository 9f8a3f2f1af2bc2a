#include "lib/image/decode_limit.h"

#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

thread_local size_t largestDecodeBlock = SIZE_MAX;

}  // namespace

DecodeBlockLimit::DecodeBlockLimit(size_t bytes) : previous(largestDecodeBlock) { largestDecodeBlock = bytes; }

DecodeBlockLimit::~DecodeBlockLimit() { largestDecodeBlock = previous; }

void* decodeAllocate(size_t bytes) { return bytes <= largestDecodeBlock ? std::malloc(bytes) : nullptr; }

void* decodeReallocate(void* block, size_t bytes)
{
    return bytes <= largestDecodeBlock ? std::realloc(block, bytes) : nullptr;
}

}  // namespace platform
