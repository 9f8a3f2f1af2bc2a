// The .tad pack layout as pure functions over bytes, shared by the game's
// loader and the tadpack tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxPackImages = 128;
constexpr size_t ImageBufferSize = 67108864;  // largest image
constexpr size_t FieldBufferSize = 1023;      // longest header field before its "q"

struct PackEntry {
    size_t offset = 0;  // from the start of the file
    size_t length = 0;  // 0: the slot stays empty
};

struct PackLayout {
    int32_t count = 0;               // the image count the header states
    std::vector<PackEntry> images;   // slot order; only images the file really holds
    std::string fault;               // empty when the pack is sound, else what is wrong
};

// Reads the header and places every image inside the file. Never reads past
// size; on a fault it keeps the images that are sound and names the fault.
PackLayout readPackLayout(const uint8_t* bytes, size_t size);

// The header for images of these lengths: "N q" then "length q" for each.
std::string packHeader(const std::vector<size_t>& lengths);
