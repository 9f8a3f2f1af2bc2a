// Picture files in the formats the game reads, made at test time from the
// game's own pictures: by ImageMagick (and jpegtran for restart markers and
// arithmetic coding), which also decodes them as the reference, and DDS and
// the byte-level variants ImageMagick does not write by small writers here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fixtures {

// Slot of the game's pack (build data), decoded.
platform::DecodedImage gamePicture(const std::string& pack, size_t slot);

// Runs a shell command with standard output dropped; true when it exits 0.
bool runCommand(const std::string& command);

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// ImageMagick's convert with "command" between input and output paths
// (it may be a pipe to another program when it starts with "|"); the
// output's bytes, empty on failure.
std::vector<uint8_t> convertPicture(const std::string& input, const std::string& options, const std::string& output);

// ImageMagick's decode of a file as 8-bit sRGB with alpha, its rows turned
// as the file's origin says (ImageMagick keeps a TGA's rows in file order
// and writes them top row first, whatever origin it marks).
platform::DecodedImage referenceDecode(const std::string& path);

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int largestDifference(const platform::DecodedImage& a, const platform::DecodedImage& b);

enum class DdsKind { Argb8888, Xrgb8888, Rgb888, Rgb565, Dxt1, Dxt3, Dxt5 };

// A DDS file of the picture and, in expected, the pixels it holds: block
// formats use only each block's two end colours (and DXT5 its two end
// alphas), so what a decoder must make of them is exact.
std::vector<uint8_t> ddsFile(const platform::DecodedImage& picture, DdsKind kind, platform::DecodedImage& expected,
                             uint32_t mipLevels = 1);

// An uncompressed 4-bit BMP made RLE4: each row in runs of up to 255
// pixels, as literal runs where runs would be short.
std::vector<uint8_t> bmpAsRle4(const std::vector<uint8_t>& bmp4);

// An uncompressed BMP or TGA with its rows stored the other way round
// (BMP: the height negated, TGA: the top-left origin bit flipped).
std::vector<uint8_t> rowsFlipped(const std::vector<uint8_t>& file, bool isBmp);

}  // namespace fixtures
