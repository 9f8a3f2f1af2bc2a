// picturehash: the game's decode of each picture file named, one line each:
//
//   NAME WIDTHxHEIGHT HASH     HASH: FNV-1a (64-bit) of the ARGB words, hex
//   NAME refused: REASON
//
// NAME is the file's name without its folder. Every build (Linux, the
// sanitizer build, the browser's WebAssembly under node, Windows) prints the
// same lines for the same files: tests/data/pictures.hashes holds them for
// the fixtures in tests/data/pictures/.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/image/decode_image.h"

namespace {

uint64_t hashOf(const std::vector<uint32_t>& argb)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (const uint32_t pixel : argb)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 0x100000001B3u;
        }
    return hash;
}

std::string lineFor(const std::string& path)
{
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return name + " refused: cannot be read";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::DecodedImage image;
    if (!platform::decodeImage(bytes.data(), bytes.size(), image))
        return name + " refused: " + (image.refusal != nullptr ? image.refusal : "no reason given");
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(hashOf(image.argb)));
    return name + " " + std::to_string(image.width) + "x" + std::to_string(image.height) + " " + hash;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: picturehash FILE...\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", lineFor(argv[i]).c_str());
    return 0;
}
