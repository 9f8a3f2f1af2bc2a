#include "lib/png/checksums.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::png {

namespace {

// Slice-by-16 tables: row 0 is the byte-at-a-time table; row k gives the
// CRC of a byte followed by k zero bytes, so sixteen bytes fold in at once.
constexpr size_t CrcSlices = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, CrcSlices>;

constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        tables[0][byte] = crc;
    }
    for (size_t k = 1; k < CrcSlices; ++k)
        for (size_t byte = 0; byte < 256; ++byte)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFF];
    return tables;
}

constexpr CrcTables crcTables = makeCrcTables();

uint64_t load64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;  // little-endian on every target we build for
}

constexpr uint32_t AdlerModulus = 65521;

// Adler-32 over blocks of Lanes bytes: lane i sums the bytes at i, i + Lanes,
// ... (ones) and, after each block, the running sums (twos), which the
// compiler turns into vector adds. BlocksPerRound keeps every lane below
// 2^32 between reductions.
constexpr size_t Lanes = 32;
constexpr size_t BlocksPerRound = 2048;

// The CRC register before its final inversion, continued over the bytes.
uint32_t crcByTables(uint32_t crc, const uint8_t* bytes, size_t size)
{
    for (; size >= CrcSlices; size -= CrcSlices, bytes += CrcSlices) {
        const uint64_t low = load64(bytes) ^ crc, high = load64(bytes + 8);
        uint32_t folded = 0;
        for (size_t i = 0; i < 8; ++i)
            folded ^= crcTables[15 - i][(low >> (8 * i)) & 0xFF] ^ crcTables[7 - i][(high >> (8 * i)) & 0xFF];
        crc = folded;
    }
    for (; size > 0; --size, ++bytes)
        crc = (crc >> 8) ^ crcTables[0][(crc ^ *bytes) & 0xFF];
    return crc;
}

#if defined(__x86_64__)
// Carry-less multiplication folds 16-byte blocks four at a time: a block
// times x^(n + 32) modulo the polynomial (the constants below, bit-reversed
// as the CRC is) is worth the same as the block n bits further on, so each
// step folds the running blocks onto the next ones. The 16 bytes left have
// the CRC of all before them; the tables finish those and the tail.
__attribute__((target("pclmul"))) __m128i foldOnto(__m128i running, __m128i constants, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(running, constants, 0x00),
                                       _mm_clmulepi64_si128(running, constants, 0x11)),
                         next);
}

__attribute__((target("pclmul"))) __m128i loadBlock(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// At least 64 bytes.
__attribute__((target("pclmul"))) uint32_t crcByFolding(uint32_t crc, const uint8_t* bytes, size_t size)
{
    const __m128i byFour = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);  // x^(512 - 32), x^(512 + 32)
    const __m128i byOne = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);   // x^(128 - 32), x^(128 + 32)
    __m128i blocks[4];
    for (int i = 0; i < 4; ++i)
        blocks[i] = loadBlock(bytes + 16 * i);
    blocks[0] = _mm_xor_si128(blocks[0], _mm_cvtsi32_si128(int(crc)));
    for (bytes += 64, size -= 64; size >= 64; bytes += 64, size -= 64)
        for (int i = 0; i < 4; ++i)
            blocks[i] = foldOnto(blocks[i], byFour, loadBlock(bytes + 16 * i));
    __m128i running = blocks[0];
    for (int i = 1; i < 4; ++i)
        running = foldOnto(running, byOne, blocks[i]);
    for (; size >= 16; bytes += 16, size -= 16)
        running = foldOnto(running, byOne, loadBlock(bytes));
    uint8_t last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last), running);
    return crcByTables(crcByTables(0, last, sizeof last), bytes, size);
}
#endif

}  // namespace

uint32_t crc32ByTables(uint32_t crc, const uint8_t* bytes, size_t size) { return ~crcByTables(~crc, bytes, size); }

uint32_t crc32(uint32_t crc, const uint8_t* bytes, size_t size)
{
#if defined(__x86_64__)
    static const bool folds = __builtin_cpu_supports("pclmul");
    if (folds && size >= 64)
        return ~crcByFolding(~crc, bytes, size);
#endif
    return crc32ByTables(crc, bytes, size);
}

uint32_t adler32(uint32_t adler, const uint8_t* bytes, size_t size)
{
    uint64_t a = adler & 0xFFFF;
    uint64_t b = adler >> 16;
    while (size >= Lanes) {
        const size_t blocks = std::min(size / Lanes, BlocksPerRound);
        uint32_t ones[Lanes] = {};
        uint32_t twos[Lanes] = {};
        for (size_t block = 0; block < blocks; ++block, bytes += Lanes)
            for (size_t i = 0; i < Lanes; ++i) {
                ones[i] += bytes[i];
                twos[i] += ones[i];
            }
        // Byte i of block j counts (blocks - j) * Lanes - i times in b.
        uint64_t sum = 0, twoSum = 0, weighted = 0;
        for (size_t i = 0; i < Lanes; ++i) {
            sum += ones[i];
            twoSum += twos[i];
            weighted += i * uint64_t{ones[i]};
        }
        const size_t length = blocks * Lanes;
        b = (b + a * length + Lanes * twoSum - weighted) % AdlerModulus;
        a = (a + sum) % AdlerModulus;
        size -= length;
    }
    for (; size > 0; --size, ++bytes) {
        a += *bytes;
        b += a;
    }
    return uint32_t(b % AdlerModulus) << 16 | uint32_t(a % AdlerModulus);
}

}  // namespace platform::png
