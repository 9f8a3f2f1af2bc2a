/*
 * Makes, converts and compares pictures for tests of the image decoders. Pictures come from the
 * game's built packs or from ImageMagick commands run through the shell, while DDS files are put
 * together here byte by byte, along with the pixels a decoder should get from them. Two more
 * functions rewrite an existing file into another storage form of the same picture. A command that
 * fails or a file that can't be read gives an empty vector or picture, so tests need to look for
 * that before they compare.
 */
#include "support/picture_fixtures.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gfx/pack_format.h"

namespace fixtures {

namespace {

// Writes the lowest byte first over bytes that must already exist, as out is not grown: 300 in two
// bytes becomes 2C 01.
void putLittle(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Goes from the last byte to the first, so the highest is shifted up most: 2C 01 gives 0x012C,
// 300.
uint32_t getLittle(const std::vector<uint8_t>& in, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[at + size_t(i)];
    return value;
}

uint32_t channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// 8-bit channels to 5-6-5, and back by repeating the top bits.
uint32_t to565(uint32_t argb)
{
    return (channel(argb, 16) >> 3) << 11 | (channel(argb, 8) >> 2) << 5 | channel(argb, 0) >> 3;
}

// Repeating the top bits keeps both ends of the range exact: 31 becomes 248 | 7 = 255, and 0 stays
// 0.
uint32_t from565(uint32_t value)
{
    const uint32_t r = value >> 11, g = value >> 5 & 63, b = value & 31;
    return 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// A weighted sum from 0 to 2040, good only for ordering pixels by brightness.
int luma(uint32_t argb) { return int(2 * channel(argb, 16) + 5 * channel(argb, 8) + channel(argb, 0)); }

// The shift stops before 24, so alpha plays no part in choosing a colour.
int distance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(int(channel(a, shift)) - int(channel(b, shift)));
    return sum;
}

// The block's pixels (edge pixels repeated past the picture's border).
std::vector<uint32_t> blockPixels(const platform::DecodedImage& picture, int bx, int by)
{
    std::vector<uint32_t> pixels(16);
    for (int i = 0; i < 16; ++i) {
        // In a picture 5 wide the second block covers columns 4 to 7 and reads column 4 four
        // times.
        const int x = std::min(bx * 4 + i % 4, picture.width - 1), y = std::min(by * 4 + i / 4, picture.height - 1);
        pixels[size_t(i)] = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
    }
    return pixels;
}

// A colour block of the darkest and lightest pixel, each pixel taking the
// nearer; colour0 above colour1 (four-colour mode) unless they are equal.
void colourBlock(const std::vector<uint32_t>& pixels, uint8_t* out, uint32_t decoded[16])
{
    const auto [dark, light] = std::minmax_element(pixels.begin(), pixels.end(),
                                                   [](uint32_t a, uint32_t b) { return luma(a) < luma(b); });
    uint32_t ends[2] = {to565(*light), to565(*dark)};
    // Brightness and the 5-6-5 number can disagree: pure green is lighter than pure red, yet
    // 0x07E0 is below 0xF800. Unswapped, that DXT1 block would be read in three-colour mode.
    if (ends[0] < ends[1])
        std::swap(ends[0], ends[1]);
    uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        // A tie takes colour 0, so a block whose two ends are equal has only zero indices. The two
        // blended colours, indices 2 and 3, are not used.
        const uint32_t pick = distance(pixels[size_t(i)], from565(ends[1])) < distance(pixels[size_t(i)], from565(ends[0]));
        // Two bits a pixel, the first pixel in the lowest bits.
        indices |= pick << (2 * i);
        decoded[i] = from565(ends[pick]);
    }
    out[0] = uint8_t(ends[0]);
    out[1] = uint8_t(ends[0] >> 8);
    out[2] = uint8_t(ends[1]);
    out[3] = uint8_t(ends[1] >> 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(indices >> (8 * i));
}

// DXT5's alpha: the block's largest and smallest alpha, each pixel the nearer.
void alphaBlock(const std::vector<uint32_t>& pixels, uint8_t* out, uint32_t alpha[16])
{
    // Starting from the opposite extremes lets the first pixel set both.
    uint32_t high = 0, low = 255;
    for (uint32_t pixel : pixels) {
        high = std::max(high, pixel >> 24);
        low = std::min(low, pixel >> 24);
    }
    out[0] = uint8_t(high);
    out[1] = uint8_t(low);
    // 16 indices of 3 bits take 48 bits, so both this and pick need 64-bit shifts.
    uint64_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        const uint32_t a = pixels[size_t(i)] >> 24;
        // Neither difference can wrap, since a lies between low and high. With ends 255 and 0,
        // alpha 127 takes low (128 > 127) and 128 takes high; when the ends are equal the index
        // stays 0.
        const uint64_t pick = high - a > a - low;
        indices |= pick << (3 * i);
        alpha[i] = pick ? low : high;
    }
    for (int i = 0; i < 6; ++i)
        out[2 + i] = uint8_t(indices >> (8 * i));
}

}  // namespace

// Decodes one image straight from a pack of the build's data; a slot past the last image gives an
// empty picture.
platform::DecodedImage gamePicture(const std::string& pack, size_t slot)
{
    const std::vector<uint8_t> bytes = readFile(std::string(GLOAMHALL_BUILD_DIR) + "/data/pic/" + pack);
    const PackLayout layout = readPackLayout(bytes.data(), bytes.size());
    platform::DecodedImage picture;
    if (slot < layout.images.size())
        platform::decodeImage(bytes.data() + layout.images[slot].offset, layout.images[slot].length, picture);
    return picture;
}

bool runCommand(const std::string& command)
{
    // The parentheses make the redirection cover the whole command, pipes included, while a
    // redirection inside it still holds and error messages stay visible.
    const int status = std::system(("( " + command + " ) >/dev/null").c_str());
    // The status is a wait status: a shell ended by a signal counts as failure, as does any exit
    // code but 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that can't be opened reads as empty, the same as one with no bytes.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> convertPicture(const std::string& input, const std::string& options, const std::string& output)
{
    // A pipe takes the picture as convert's JPEG on standard output.
    const std::string command = options.starts_with("|")
                                    ? "convert '" + input + "' JPEG:- " + options + " > '" + output + "'"
                                    : "convert '" + input + "' " + options + " '" + output + "'";
    std::remove(output.c_str());
    if (!runCommand(command))
        return {};
    // An output such as BMP3:/tmp/a.bmp names a format before the path, and the file to read is
    // /tmp/a.bmp. A plain path must therefore have no colon, except in the pipe form, where the
    // shell writes to the name as given.
    const size_t colon = output.find(':');
    return readFile(colon == std::string::npos || options.starts_with("|") ? output : output.substr(colon + 1));
}

platform::DecodedImage referenceDecode(const std::string& path)
{
    platform::DecodedImage picture;
    const std::string raw = path + ".rgba";
    const std::string size = path + ".size";
    // Raw RGBA has no header to tell its size, so a second command asks for it. Both results stay
    // beside the picture, as its path with .rgba and .size added.
    if (!runCommand("convert '" + path + "' -auto-orient -colorspace sRGB -depth 8 'RGBA:" + raw + "'") ||
        !runCommand("identify -format '%w %h' '" + path + "' > '" + size + "'"))
        return picture;
    const std::vector<uint8_t> sizeText = readFile(size);
    if (std::sscanf(std::string(sizeText.begin(), sizeText.end()).c_str(), "%d %d", &picture.width,
                    &picture.height) != 2)
        return platform::DecodedImage{};
    const std::vector<uint8_t> rgba = readFile(raw);
    // Four bytes a pixel: a 2 by 3 picture must give 24, or the size and the pixels don't belong
    // together.
    if (rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
        return platform::DecodedImage{};
    // The file holds red, green, blue, alpha; the words have alpha on top, then red, green and
    // blue.
    for (size_t i = 0; i < rgba.size(); i += 4)
        picture.argb.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                               rgba[i + 2]);
    return picture;
}

// Gives the largest gap in any one channel of any pixel, alpha included, and not a sum. 0 means
// equal and -1 that the sizes differ, so a caller that tests only an upper bound has to rule out
// -1 as well.
int largestDifference(const platform::DecodedImage& a, const platform::DecodedImage& b)
{
    if (a.width != b.width || a.height != b.height || a.argb.size() != b.argb.size())
        return -1;
    int largest = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int(channel(a.argb[i], shift)) - int(channel(b.argb[i], shift))));
    return largest;
}

// Builds the file and sets expected to what it should decode to, with the loss from 5-6-5 colours,
// shared block colours or missing alpha already worked in. Comparing a decoder's result with
// picture itself would count that loss as an error.
std::vector<uint8_t> ddsFile(const platform::DecodedImage& picture, DdsKind kind, platform::DecodedImage& expected,
                             uint32_t mipLevels)
{
    const bool blocks = kind == DdsKind::Dxt1 || kind == DdsKind::Dxt3 || kind == DdsKind::Dxt5;
    // Four bytes of magic and a header of 124; the offsets below count from the start of the file.
    std::vector<uint8_t> file(128, 0);
    std::copy_n("DDS ", 4, file.begin());
    putLittle(file, 4, 124, 4);
    putLittle(file, 8, 0x1007 | (mipLevels > 1 ? 0x20000 : 0), 4);
    putLittle(file, 12, uint32_t(picture.height), 4);
    putLittle(file, 16, uint32_t(picture.width), 4);
    putLittle(file, 28, mipLevels, 4);
    putLittle(file, 76, 32, 4);
    expected = picture;
    if (blocks) {
        const char* names[] = {"DXT1", "DXT3", "DXT5"};
        const int which = kind == DdsKind::Dxt1 ? 0 : kind == DdsKind::Dxt3 ? 1 : 2;
        putLittle(file, 80, 0x4, 4);
        std::copy_n(names[which], 4, file.begin() + 84);
        // Rounded up, so a width of 5 takes (5 + 3) / 4 = 2 blocks.
        for (int by = 0; by < (picture.height + 3) / 4; ++by)
            for (int bx = 0; bx < (picture.width + 3) / 4; ++bx) {
                const std::vector<uint32_t> pixels = blockPixels(picture, bx, by);
                uint8_t block[16] = {};
                uint32_t colours[16], alpha[16];
                // DXT1 leaves this as it is: its blocks are decoded as opaque.
                std::fill_n(alpha, 16, 255u);
                // DXT1 has the colour block alone; the other two put 8 bytes of alpha before it.
                colourBlock(pixels, which == 0 ? block : block + 8, colours);
                if (which == 1)
                    for (int i = 0; i < 16; ++i) {
                        // DXT3 keeps the top 4 bits of alpha, two pixels to a byte with the even
                        // one in the low half. Times 17 spreads them back over 8 bits: 8 gives 136
                        // and 15 gives 255.
                        block[i / 2] |= uint8_t((pixels[size_t(i)] >> 28) << (4 * (i % 2)));
                        alpha[i] = (pixels[size_t(i)] >> 28) * 17;
                    }
                if (which == 2)
                    alphaBlock(pixels, block, alpha);
                file.insert(file.end(), block, block + (which == 0 ? 8 : 16));
                for (int i = 0; i < 16; ++i) {
                    const int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Pixels that only fill up an edge block have no place in the picture.
                    if (x < picture.width && y < picture.height)
                        expected.argb[size_t(y) * size_t(picture.width) + size_t(x)] =
                            (colours[i] & 0xFFFFFFu) | alpha[i] << 24;
                }
            }
    } else {
        struct Layout {
            uint32_t flags, bits, masks[4];
        };
        // int(kind) picks the row, so the uncompressed kinds must be the first four values of
        // DdsKind, in this order.
        const Layout layouts[] = {{0x41, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
                                  {0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
                                  {0x40, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
                                  {0x40, 16, {0xF800, 0x7E0, 0x1F, 0}}};
        const Layout& layout = layouts[int(kind)];
        putLittle(file, 80, layout.flags, 4);
        putLittle(file, 88, layout.bits, 4);
        for (int i = 0; i < 4; ++i)
            putLittle(file, 92 + 4 * size_t(i), layout.masks[i], 4);
        for (uint32_t& pixel : expected.argb) {
            // 5-6-5 expands differently here than in the blocks: a red of 3 is (765 + 15) / 31 =
            // 25 by rounding but 24 by repeated bits.
            const uint32_t stored = layout.bits == 16 ? to565(pixel) : pixel;
            const size_t at = file.size();
            file.resize(at + layout.bits / 8);
            putLittle(file, at, stored, int(layout.bits / 8));
            // 5-6-5 back to 8 bits rounded to nearest, alpha opaque unless stored.
            if (layout.bits == 16)
                pixel = 0xFF000000u | ((stored >> 11) * 255 + 15) / 31 << 16 | ((stored >> 5 & 63) * 255 + 31) / 63 << 8 |
                        ((stored & 31) * 255 + 15) / 31;
            else if (layout.masks[3] == 0)
                pixel |= 0xFF000000u;
        }
    }
    // Smaller levels of zeros: their contents are never looked at.
    size_t extra = 0;
    // Each level halves the one before, down to 1 at the least: 5 by 3 is followed by 2 by 1 and 1
    // by 1. In DXT1 each of those still takes a whole block, 8 bytes.
    for (uint32_t level = 1, w = uint32_t(picture.width), h = uint32_t(picture.height); level < mipLevels; ++level) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        extra += blocks ? size_t((w + 3) / 4) * ((h + 3) / 4) * (kind == DdsKind::Dxt1 ? 8 : 16)
                        : size_t(w) * h * (kind == DdsKind::Rgb888 ? 3 : kind == DdsKind::Rgb565 ? 2 : 4);
    }
    file.resize(file.size() + extra, 0);
    return file;
}

// Takes an uncompressed 4-bit BMP with a positive height, keeps everything before its pixels and
// encodes the rows again in the same order. The output mixes runs and literals, so a decoder meets
// both.
std::vector<uint8_t> bmpAsRle4(const std::vector<uint8_t>& bmp4)
{
    const uint32_t pixelsAt = getLittle(bmp4, 10, 4), width = getLittle(bmp4, 18, 4), height = getLittle(bmp4, 22, 4);
    // Rows are padded to four bytes: 10 pixels are 40 bits and take 8 bytes.
    const size_t rowBytes = (size_t(width) * 4 + 31) / 32 * 4;
    std::vector<uint8_t> out(bmp4.begin(), bmp4.begin() + pixelsAt);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = bmp4.data() + pixelsAt + y * rowBytes;
        const auto index = [row](uint32_t x) { return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15; };
        for (uint32_t x = 0; x < width;) {
            uint32_t run = 1;  // pixels alternating between the first two indices
            // For indices 3 5 3 5 3 7 the run stops at 5, where 7 is found instead of 5. The limit
            // of 255 is what the count's single byte can hold.
            while (x + run < width && run < 255 && index(x + run) == index(x + run % 2))
                ++run;
            // After a zero byte the counts 0, 1 and 2 are commands, so a literal needs at least 3
            // pixels; a rest of one or two has to go out as a run.
            if (run >= 4 || width - x < 3) {
                out.push_back(uint8_t(run));
                out.push_back(uint8_t(index(x) << 4 | (run > 1 ? index(x + 1) : 0)));
            } else {
                run = std::min<uint32_t>(width - x, 8);  // a literal run of 3 to 8
                out.push_back(0);
                out.push_back(uint8_t(run));
                const size_t bytes = (run + 1) / 2;
                // Literals are padded to an even number of bytes: 5 pixels need 3 bytes and get 4,
                // with the unused halves zero.
                for (size_t i = 0; i < bytes + bytes % 2; ++i) {
                    const uint32_t first = x + 2 * uint32_t(i), second = first + 1;
                    out.push_back(uint8_t((first < x + run ? index(first) << 4 : 0) |
                                          (second < x + run ? index(second) : 0)));
                }
            }
            x += run;
        }
        out.push_back(0);
        // 0 0 ends a row, and 0 1 in its place after the last row ends the bitmap.
        out.push_back(y + 1 == height ? 1 : 0);
    }
    // The sizes are known only now that all rows are written: file size, compression type and
    // length of the pixel data.
    putLittle(out, 2, uint32_t(out.size()), 4);
    putLittle(out, 30, 2, 4);
    putLittle(out, 34, uint32_t(out.size() - pixelsAt), 4);
    return out;
}

// Stores the rows in reverse and changes the header's row direction to match, so the picture looks
// the same. It needs uncompressed rows of equal length and, for a BMP, a positive height; a file
// that isn't a BMP is read as TGA.
std::vector<uint8_t> rowsFlipped(const std::vector<uint8_t>& file, bool isBmp)
{
    std::vector<uint8_t> out = file;
    const uint32_t width = getLittle(file, isBmp ? 18 : 12, isBmp ? 4 : 2);
    const uint32_t height = getLittle(file, isBmp ? 22 : 14, isBmp ? 4 : 2);
    const uint32_t bits = isBmp ? getLittle(file, 28, 2) : file[16];
    const size_t rowBytes = isBmp ? (size_t(width) * bits + 31) / 32 * 4 : size_t(width) * bits / 8;
    // In a TGA the pixels follow the 18-byte header, the identification field and the colour map,
    // if there is one; an entry of 15 bits takes (15 + 7) / 8 = 2 bytes.
    const size_t pixelsAt = isBmp ? getLittle(file, 10, 4)
                                  : 18 + file[0] + size_t(file[1]) * getLittle(file, 5, 2) * ((file[7] + 7) / 8);
    for (uint32_t y = 0; y < height; ++y)
        std::copy_n(file.begin() + long(pixelsAt + y * rowBytes), rowBytes,
                    out.begin() + long(pixelsAt + (height - 1 - y) * rowBytes));
    // A negative height marks a BMP as stored from the top row down; a TGA has a bit for it.
    if (isBmp)
        putLittle(out, 22, uint32_t(-int32_t(height)), 4);
    else
        out[17] ^= 0x20;
    return out;
}

}  // namespace fixtures
