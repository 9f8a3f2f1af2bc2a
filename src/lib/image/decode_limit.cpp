/*
 * Keeps a per-thread count of the bytes a decode may still take, and a malloc family that draws on
 * it. A DecodeAllowance sets the count and its destructor restores the earlier one. Each block
 * carries its size in front, so freeing or shrinking it knows how much to return.
 */
#include "lib/image/decode_limit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

thread_local size_t decodeBytesLeft = SIZE_MAX;

// A counted block starts with its size, then as much again as keeps the
// caller's part aligned as malloc's is.
constexpr size_t BlockHeader = alignof(std::max_align_t);

size_t blockSize(const void* block)
{
    size_t size = 0;
    std::memcpy(&size, static_cast<const unsigned char*>(block) - BlockHeader, sizeof size);
    return size;
}

void* counted(void* raw, size_t bytes)
{
    std::memcpy(raw, &bytes, sizeof bytes);
    return static_cast<unsigned char*>(raw) + BlockHeader;
}

void giveBack(size_t bytes)
{
    // SIZE_MAX means no allowance: nothing was subtracted, and adding would wrap round.
    if (decodeBytesLeft != SIZE_MAX)
        decodeBytesLeft += bytes;
}

}  // namespace

DecodeAllowance::DecodeAllowance(size_t bytes) : previousLeft(decodeBytesLeft)
{
    // A nested allowance can only tighten the outer one: 500 asked with 300 left gives 300.
    decodeBytesLeft = bytes < decodeBytesLeft ? bytes : decodeBytesLeft;
}

DecodeAllowance::~DecodeAllowance() { decodeBytesLeft = previousLeft; }

bool reserveDecodeBytes(size_t bytes)
{
    if (decodeBytesLeft == SIZE_MAX)
        return true;
    if (bytes > decodeBytesLeft)
        return false;
    decodeBytesLeft -= bytes;
    return true;
}

void* decodeAllocate(size_t bytes)
{
    if (bytes > SIZE_MAX - BlockHeader || !reserveDecodeBytes(bytes + BlockHeader))
        return nullptr;
    void* raw = std::malloc(bytes + BlockHeader);
    if (raw == nullptr) {
        giveBack(bytes + BlockHeader);
        return nullptr;
    }
    return counted(raw, bytes);
}

void* decodeReallocate(void* block, size_t bytes)
{
    if (block == nullptr)
        return decodeAllocate(bytes);
    const size_t old = blockSize(block);
    // The header is already counted, so growing from 100 to 150 bytes reserves 50.
    if (bytes > SIZE_MAX - BlockHeader || (bytes > old && !reserveDecodeBytes(bytes - old)))
        return nullptr;
    void* raw = std::realloc(static_cast<unsigned char*>(block) - BlockHeader, bytes + BlockHeader);
    if (raw == nullptr) {
        if (bytes > old)
            giveBack(bytes - old);
        return nullptr;  // the old block stays, as realloc leaves it
    }
    // Credited only after success, since a failed realloc keeps the old block at full size.
    if (bytes < old)
        giveBack(old - bytes);
    return counted(raw, bytes);
}

void decodeFree(void* block)
{
    if (block == nullptr)
        return;
    // Reads the size from the block, so it must precede the free.
    giveBack(blockSize(block) + BlockHeader);
    std::free(static_cast<unsigned char*>(block) - BlockHeader);
}

}  // namespace platform
