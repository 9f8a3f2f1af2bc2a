#include "platform/png/checksums.h"

#include <algorithm>
#include <array>
#include <cstring>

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

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* bytes, size_t size)
{
    crc = ~crc;
    for (; size >= CrcSlices; size -= CrcSlices, bytes += CrcSlices) {
        const uint64_t low = load64(bytes) ^ crc, high = load64(bytes + 8);
        uint32_t folded = 0;
        for (size_t i = 0; i < 8; ++i)
            folded ^= crcTables[15 - i][(low >> (8 * i)) & 0xFF] ^ crcTables[7 - i][(high >> (8 * i)) & 0xFF];
        crc = folded;
    }
    for (; size > 0; --size, ++bytes)
        crc = (crc >> 8) ^ crcTables[0][(crc ^ *bytes) & 0xFF];
    return ~crc;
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
