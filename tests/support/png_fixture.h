// PNG files and zlib streams made for the decoder's tests, with zlib's own
// compressor and checksums, so they do not share the decoder's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// data compressed as one zlib stream at this level (0: stored blocks) and
// zlib strategy (Z_FIXED: fixed Huffman codes only).
std::vector<uint8_t> zlibStream(const std::vector<uint8_t>& data, int level, int strategy);

// One chunk: length, type, body and its CRC-32.
std::vector<uint8_t> pngChunk(const std::string& type, const std::vector<uint8_t>& body);

struct PngParts {
    uint32_t width = 1, height = 1;
    uint8_t bitDepth = 8, colourType = 6, interlace = 0;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;  // between IHDR and IDAT
    std::vector<uint8_t> stream;  // the zlib stream, split into IDAT chunks of idatPiece bytes
    size_t idatPiece = 8192;
};

std::vector<uint8_t> pngFile(const PngParts& parts);

// Rows of rowBytes unfiltered bytes, each filtered by its type from filters
// (in turn) and led by the filter byte, as a PNG's image data holds them.
std::vector<uint8_t> filterRows(const std::vector<uint8_t>& raw, size_t rowBytes, unsigned stride,
                                const std::vector<uint8_t>& filters);
