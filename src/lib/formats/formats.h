// The picture formats beside PNG. A header reader says whether the bytes
// start like its format and gives the stated size, without decoding; a
// decoder gets one whole file and returns nullptr with the picture in image,
// or why it refused the file. decodeImage (image.cpp) chooses by content and
// checks the size caps before any of them decodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/image/image_info.h"
#include "lib/image/decoded_image.h"

namespace platform::formats {

// DirectDraw surfaces: uncompressed masks (ARGB, XRGB, RGB, luminance,
// alpha) and DXT1, DXT3, DXT5; the top mipmap level.
bool readDdsInfo(const uint8_t* bytes, size_t size, ImageInfo& info);
const char* decodeDds(const uint8_t* bytes, size_t size, DecodedImage& image);

// Truevision TGA: colour-mapped, true-colour and grey, RLE or not, any
// origin. It has no signature, so it is tried after every other format.
bool readTgaInfo(const uint8_t* bytes, size_t size, ImageInfo& info);
const char* decodeTga(const uint8_t* bytes, size_t size, DecodedImage& image);

// Netpbm grey and colour maps, binary and text (P2, P3, P5, P6), and the
// float maps PF and Pf, clamped to 0..1.
bool readPnmInfo(const uint8_t* bytes, size_t size, ImageInfo& info);
const char* decodePnm(const uint8_t* bytes, size_t size, DecodedImage& image);

// Radiance RGBE, flat or run-length coded scanlines, clamped to 0..1.
bool readHdrInfo(const uint8_t* bytes, size_t size, ImageInfo& info);
const char* decodeHdr(const uint8_t* bytes, size_t size, DecodedImage& image);

// A BMP whose pixels are RLE8 or RLE4 coded; others go to stb_image.
bool bmpIsRunLength(const uint8_t* bytes, size_t size);
const char* decodeBmpRunLength(const uint8_t* bytes, size_t size, DecodedImage& image);

// Walks a JPEG's markers before stb_image sees it: one Huffman-coded 8-bit
// frame, every table a scan uses defined before it, at most MaxJpegScans
// scans, the end marker present. nullptr when the structure is sound.
constexpr int MaxJpegScans = 100;
const char* checkJpegStructure(const uint8_t* bytes, size_t size);

}  // namespace platform::formats
