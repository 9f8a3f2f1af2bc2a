// The checksums of PNG files: CRC-32 over every chunk, Adler-32 over the
// inflated image data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::png {

// Whether a reader holds the data to its checksums. Ignored is for the fuzz
// targets alone: random changes to a file almost never keep its checksums
// right, and would not reach the code behind them otherwise.
enum class Checksums { Checked, Ignored };

// The CRC-32 of PNG and zlib (reflected polynomial 0xEDB88320), continued
// from crc, which is 0 for a new one: by carry-less multiplication where the
// processor has it, else by tables.
uint32_t crc32(uint32_t crc, const uint8_t* bytes, size_t size);

// The same by tables alone, on every processor.
uint32_t crc32ByTables(uint32_t crc, const uint8_t* bytes, size_t size);

// The Adler-32 of zlib, continued from adler, which is 1 for a new one.
uint32_t adler32(uint32_t adler, const uint8_t* bytes, size_t size);

}  // namespace platform::png
