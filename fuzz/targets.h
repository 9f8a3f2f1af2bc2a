// The readers of outside bytes as fuzz targets. Each runs one input through
// a reader and checks what must hold for any input; false means a check
// failed. The libFuzzer programs and the corpus test call the same functions.
#pragma once

#include <cstddef>
#include <cstdint>

bool fuzzImagePack(const uint8_t* bytes, size_t size);
bool fuzzGlyphFile(const uint8_t* bytes, size_t size);
bool fuzzWave(const uint8_t* bytes, size_t size);
bool fuzzSettings(const uint8_t* bytes, size_t size);
bool fuzzInputScript(const uint8_t* bytes, size_t size);
bool fuzzConfig(const uint8_t* bytes, size_t size);
bool fuzzJpeg(const uint8_t* bytes, size_t size);
bool fuzzPictureFile(const uint8_t* bytes, size_t size);
// Differentials (differentials.cpp): the inflater against zlib, the PNG
// reader against libpng.
bool fuzzInflate(const uint8_t* bytes, size_t size);
bool fuzzPng(const uint8_t* bytes, size_t size);

struct FuzzTarget {
    const char* name;  // also the folder of its seed corpus under fuzz/corpus/
    bool (*run)(const uint8_t* bytes, size_t size);
};

extern const FuzzTarget fuzzTargets[10];
