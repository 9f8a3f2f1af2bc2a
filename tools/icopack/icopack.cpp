// icopack: the window icon's PNG pictures into one Windows .ico file, each
// picture kept as PNG inside it (as Windows reads them since Vista).
//   icopack OUT.ico IN.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// A PNG file whose first chunk is its header, and its size from there.
bool readPicture(const char* path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    picture.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (picture.bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), picture.bytes.begin()))
        return false;
    picture.width = bigEndian32(picture.bytes, 16);
    picture.height = bigEndian32(picture.bytes, 20);
    return picture.width >= 1 && picture.width <= 256 && picture.height >= 1 && picture.height <= 256;
}

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icopack OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<Picture> pictures(size_t(argc - 2));
    for (size_t i = 0; i < pictures.size(); ++i)
        if (!readPicture(argv[i + 2], pictures[i])) {
            std::fprintf(stderr, "icopack: %s: not a PNG file of at most 256 by 256 pixels\n", argv[i + 2]);
            return 1;
        }
    std::vector<uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon
    put16(out, uint32_t(pictures.size()));
    uint32_t offset = 6 + 16 * uint32_t(pictures.size());
    for (const Picture& picture : pictures) {
        out.push_back(uint8_t(picture.width & 0xFF));  // 256 is written as 0
        out.push_back(uint8_t(picture.height & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // colour planes
        put16(out, 32);  // bits per pixel
        put32(out, uint32_t(picture.bytes.size()));
        put32(out, offset);
        offset += uint32_t(picture.bytes.size());
    }
    for (const Picture& picture : pictures)
        out.insert(out.end(), picture.bytes.begin(), picture.bytes.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "icopack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
