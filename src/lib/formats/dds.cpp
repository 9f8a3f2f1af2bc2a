// DirectDraw surfaces: a 128-byte header ("DDS ", then the surface
// description with its pixel format), then the mipmap levels, largest
// first. Only the top level is decoded; the levels the header declares
// must all lie in the file.
#include <algorithm>
#include <bit>
#include <cstring>

#include "lib/formats/format_bytes.h"
#include "lib/formats/formats.h"

namespace platform::formats {

namespace {

// Turns a surface's bytes into 32-bit ARGB pixels, or into just its stated size. Both entry points
// parse the header into a DdsHeader first. Decoding then refuses unsupported formats, checks that
// the declared levels fit in the file, sizes the image and takes one of two paths: 4 by 4
// compressed blocks, or pixels picked apart by channel masks. That order matters, because the size
// arithmetic and the decoders rely on the format having passed, and the decoders read without
// bounds checks of their own.
constexpr size_t HeaderBytes = 128;
constexpr uint32_t HasMipmapCount = 0x20000;  // surface flags
constexpr uint32_t HasAlphaPixels = 0x1;      // pixel format flags
constexpr uint32_t AlphaOnly = 0x2;
constexpr uint32_t HasFourCc = 0x4;
constexpr uint32_t HasRgb = 0x40;
constexpr uint32_t Luminance = 0x20000;
constexpr uint32_t CubeMap = 0x200;  // caps2
constexpr uint32_t Volume = 0x200000;

// Header fields as stored, not yet judged. When formatFlags has HasFourCc, the code in fourCc
// selects the decoder and bitCount and masks are not used; otherwise those two describe each
// pixel.
struct DdsHeader {
    uint32_t width = 0, height = 0, levels = 1;
    uint32_t formatFlags = 0, fourCc = 0, bitCount = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
    uint32_t caps2 = 0;
};

constexpr uint32_t fourCcOf(const char (&code)[5])
{
    // The first character lands in the lowest byte, matching how readHeader reads the field:
    // "DXT1" becomes 0x31545844. The casts to uint8_t keep a negative char from spreading sign
    // bits over the other bytes.
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

bool readHeader(const uint8_t* bytes, size_t size, DdsHeader& header)
{
    // The size test comes first, so that the reads below, the last ending at byte 116, stay inside
    // the buffer. 124 and 32 are the sizes the two nested structures state for themselves.
    if (size < HeaderBytes || std::memcmp(bytes, "DDS ", 4) != 0 || littleEndian(bytes + 4, 4) != 124 ||
        littleEndian(bytes + 76, 4) != 32)
        return false;
    header.height = littleEndian(bytes + 12, 4);
    header.width = littleEndian(bytes + 16, 4);
    // The count is believed only when its flag is set, and a stored 0 counts as one level, so
    // levels is at least 1 and the top picture is always measured.
    if ((littleEndian(bytes + 8, 4) & HasMipmapCount) != 0)
        header.levels = std::max<uint32_t>(1, littleEndian(bytes + 28, 4));
    header.formatFlags = littleEndian(bytes + 80, 4);
    header.fourCc = littleEndian(bytes + 84, 4);
    header.bitCount = littleEndian(bytes + 88, 4);
    for (int i = 0; i < 4; ++i)
        header.masks[i] = littleEndian(bytes + 92 + 4 * i, 4);
    header.caps2 = littleEndian(bytes + 112, 4);
    return true;
}

// Bytes of one level of this size: 4 by 4 blocks, or rows without padding.
uint64_t levelBytes(const DdsHeader& header, uint64_t width, uint64_t height)
{
    // A partly covered block is stored whole: a 5 by 5 level takes 2 by 2 blocks, 32 bytes in DXT1
    // and 64 in DXT3 or DXT5. Levels smaller than a block still take one.
    if ((header.formatFlags & HasFourCc) != 0)
        return std::max<uint64_t>(1, (width + 3) / 4) * std::max<uint64_t>(1, (height + 3) / 4) *
               (header.fourCc == fourCcOf("DXT1") ? 8 : 16);
    return (width * header.bitCount + 7) / 8 * height;
}

// Why the format cannot be decoded, or nullptr.
const char* unsupportedFormat(const DdsHeader& header)
{
    if ((header.caps2 & CubeMap) != 0)
        return "a DDS cube map; only flat textures are decoded";
    if ((header.caps2 & Volume) != 0)
        return "a DDS volume texture; only flat textures are decoded";
    if ((header.formatFlags & HasFourCc) != 0) {
        // DX10 would also fail the next test; it is caught here to give a more exact reason.
        if (header.fourCc == fourCcOf("DX10"))
            return "a DDS file with a DX10 header; only DXT1, DXT3, DXT5 and uncompressed ones are decoded";
        if (header.fourCc != fourCcOf("DXT1") && header.fourCc != fourCcOf("DXT3") &&
            header.fourCc != fourCcOf("DXT5"))
            return "a DDS compression other than DXT1, DXT3 and DXT5";
        return nullptr;
    }
    if ((header.formatFlags & (HasRgb | Luminance | AlphaOnly)) == 0)
        return "a DDS pixel format that is neither RGB, luminance, alpha nor DXT";
    if (header.bitCount != 8 && header.bitCount != 16 && header.bitCount != 24 && header.bitCount != 32)
        return "a DDS pixel size other than 8, 16, 24 or 32 bits";
    // scaleTo8 multiplies the channel by 255 in 32 bits, and 65535 * 255 = 16711425 still fits.
    // The width is measured after shifting, so 0xFFFF0000 passes. A zero mask is skipped because
    // its 32 trailing zeros would make the shift undefined.
    for (const uint32_t mask : header.masks)
        if (mask != 0 && (mask >> std::countr_zero(mask)) > 0xFFFF)
            return "a DDS channel mask wider than 16 bits";
    return nullptr;
}

// The level sizes of the whole declared chain, in bytes; above any file's
// size when the chain is longer than the picture allows.
uint64_t chainBytes(const DdsHeader& header)
{
    // Stopping at 1 by 1 bounds the loop however large the declared count is. An 8 by 2 picture
    // has the levels 8x2, 4x1, 2x1 and 1x1; if 5 are declared, the fourth pass returns UINT64_MAX
    // and the caller's length check refuses the file.
    uint64_t total = 0;
    uint64_t width = header.width, height = header.height;
    for (uint32_t level = 0; level < header.levels; ++level) {
        total += levelBytes(header, width, height);
        if (width == 1 && height == 1)
            return level + 1 == header.levels ? total : UINT64_MAX;  // more levels than halvings
        width = std::max<uint64_t>(1, width / 2);
        height = std::max<uint64_t>(1, height / 2);
    }
    return total;
}

// One channel of an uncompressed pixel, by its mask, widened to 8 bits.
struct MaskChannel {
    // A mask of 0 means the channel is absent. Otherwise largest is the value with all of the
    // mask's bits set, the one that becomes 255.
    uint32_t mask = 0;
    int shift = 0;
    uint32_t largest = 0;
};

MaskChannel channelOf(uint32_t mask)
{
    if (mask == 0)
        return MaskChannel{};
    // For the mask 0x07E0 the shift is 5 and largest is 63.
    const int shift = std::countr_zero(mask);
    return MaskChannel{mask, shift, mask >> shift};
}

uint32_t channelValue(const MaskChannel& channel, uint32_t pixel)
{
    // An absent channel gives 0 without reaching scaleTo8, which would divide by a largest of 0.
    // With mask 0x07E0, the pixel 0x0400 gives 32, then (32 * 255 + 31) / 63 = 130.
    return channel.mask == 0 ? 0 : scaleTo8((pixel & channel.mask) >> channel.shift, channel.largest);
}

void decodeMasked(const DdsHeader& header, const uint8_t* pixels, DecodedImage& image)
{
    // Neither colour flag is set, so the colour masks are ignored and the picture is black with
    // varying alpha.
    const bool alphaOnly = (header.formatFlags & (HasRgb | Luminance)) == 0;
    const bool grey = (header.formatFlags & Luminance) != 0;
    // Both a flag and a mask are needed. With the flag missing, bits under the alpha mask are
    // ignored and the pixel is opaque, as in XRGB.
    const bool hasAlpha = (header.formatFlags & (HasAlphaPixels | AlphaOnly)) != 0 && header.masks[3] != 0;
    const MaskChannel red = channelOf(alphaOnly ? 0 : header.masks[0]);
    // Luminance has its single channel in the first mask; the loop copies that value to green and
    // blue.
    const MaskChannel green = channelOf(grey || alphaOnly ? 0 : header.masks[1]);
    const MaskChannel blue = channelOf(grey || alphaOnly ? 0 : header.masks[2]);
    const MaskChannel alpha = channelOf(hasAlpha ? header.masks[3] : 0);
    const size_t pixelBytes = header.bitCount / 8;
    for (size_t i = 0; i < image.argb.size(); ++i) {
        // Rows have no padding, so one running index crosses from row to row. unsupportedFormat
        // has limited pixelBytes to 1 to 4, which fits the 32-bit result.
        const uint32_t pixel = littleEndian(pixels + i * pixelBytes, int(pixelBytes));
        const uint32_t r = channelValue(red, pixel);
        image.argb[i] = argbOf(hasAlpha ? channelValue(alpha, pixel) : 255, r, grey ? r : channelValue(green, pixel),
                               grey ? r : channelValue(blue, pixel));
    }
}

// A block's 5-6-5 colour widened by repeating its top bits, as the
// graphics hardware decodes DXT.
uint32_t colourOf565(uint32_t value)
{
    // Repeating the top bits makes the full range reach 255: red 31 gives 248 | 7 = 255, and red
    // 16 gives 128 | 4 = 132.
    const uint32_t red = value >> 11, green = value >> 5 & 63, blue = value & 31;
    return argbOf(255, red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2);
}

uint32_t byteAt(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// (2a + b) / 3 per channel, rounded to nearest.
uint32_t twoThirds(uint32_t a, uint32_t b)
{
    uint32_t mixed = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= (2 * byteAt(a, shift) + byteAt(b, shift) + 1) / 3 << shift;
    return mixed;
}

uint32_t halfway(uint32_t a, uint32_t b)
{
    // Alpha is set opaque and only the three colour bytes are mixed. The division rounds down, so
    // 255 and 0 give 127.
    uint32_t mixed = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= (byteAt(a, shift) + byteAt(b, shift)) / 2 << shift;
    return mixed;
}

// A DXT colour block's 16 pixels. With fourColours false (DXT1 with the
// first colour not above the second) entry 3 is transparent black.
void colourBlock(const uint8_t* block, bool onlyFourColours, uint32_t out[16])
{
    const uint32_t first = littleEndian(block, 2), second = littleEndian(block + 2, 2);
    uint32_t colours[4] = {colourOf565(first), colourOf565(second), 0, 0};
    // The order of the two stored colours selects the mode, so they are compared as raw 565
    // values, before widening. DXT3 and DXT5 pass onlyFourColours, as their alpha is stored
    // separately.
    if (onlyFourColours || first > second) {
        colours[2] = twoThirds(colours[0], colours[1]);
        colours[3] = twoThirds(colours[1], colours[0]);
    } else {
        colours[2] = halfway(colours[0], colours[1]);
        colours[3] = 0;
    }
    const uint32_t indices = littleEndian(block + 4, 4);
    // Pixel 0 has the lowest two bits, and the pixels run left to right, then down.
    for (int i = 0; i < 16; ++i)
        out[i] = colours[indices >> (2 * i) & 3];
}

// DXT5's alpha block: two levels and 16 three-bit indices.
void interpolatedAlpha(const uint8_t* block, uint32_t alpha[16])
{
    const uint32_t first = block[0], second = block[1];
    uint32_t levels[8] = {first, second};
    // The order of the two end values selects the mode here too. Descending, six values lie
    // between them: 255 and 0 give 219 as levels[2], from (6 * 255 + 3) / 7, down to 36 as
    // levels[7].
    if (first > second) {
        for (uint32_t i = 1; i < 7; ++i)
            levels[i + 1] = ((7 - i) * first + i * second + 3) / 7;
    } else {
        // Equal or ascending ends leave four values between them, and the last two entries are
        // fixed at 0 and 255. With ends 0 and 255, levels[2] is (255 + 2) / 5 = 51.
        for (uint32_t i = 1; i < 5; ++i)
            levels[i + 1] = ((5 - i) * first + i * second + 2) / 5;
        levels[6] = 0;
        levels[7] = 255;
    }
    // The 48 index bits exceed what littleEndian can return, so they are read as two halves of 24
    // and joined in 64 bits.
    const uint64_t indices = uint64_t{littleEndian(block + 2, 3)} | uint64_t{littleEndian(block + 5, 3)} << 24;
    for (int i = 0; i < 16; ++i)
        alpha[i] = levels[indices >> (3 * i) & 7];
}

void decodeBlocks(const DdsHeader& header, const uint8_t* blocks, DecodedImage& image)
{
    const bool dxt1 = header.fourCc == fourCcOf("DXT1"), dxt3 = header.fourCc == fourCcOf("DXT3");
    const size_t blockBytes = dxt1 ? 8 : 16;
    const uint32_t across = (header.width + 3) / 4, down = (header.height + 3) / 4;
    for (uint32_t by = 0; by < down; ++by)
        for (uint32_t bx = 0; bx < across; ++bx) {
            const uint8_t* block = blocks + (size_t{by} * across + bx) * blockBytes;
            uint32_t pixels[16];
            uint32_t alpha[16];
            // DXT3 and DXT5 put 8 bytes of alpha ahead of the colour block.
            colourBlock(dxt1 ? block : block + 8, !dxt1, pixels);
            if (dxt3)
                for (int i = 0; i < 16; ++i)
                    alpha[i] = (block[i / 2] >> (4 * (i % 2)) & 15) * 17;
            else if (!dxt1)
                interpolatedAlpha(block, alpha);
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks at the right and bottom edges can reach past the picture. At width 5, the
                // second block supplies only column 4, and its other columns are dropped.
                if (x >= header.width || y >= header.height)
                    continue;
                // DXT1 keeps the alpha colourBlock chose, and alpha is not filled in for it. The
                // others replace that opaque byte with their own alpha.
                const uint32_t pixel = dxt1 ? pixels[i] : (pixels[i] & 0xFFFFFFu) | alpha[i] << 24;
                image.argb[size_t{y} * header.width + x] = pixel;
            }
        }
}

}  // namespace

bool readDdsInfo(const uint8_t* bytes, size_t size, ImageInfo& info)
{
    DdsHeader header;
    // Only the header and a nonzero size are judged here; a cube map or an unsupported compression
    // still passes and is refused by decodeDds.
    return readHeader(bytes, size, header) && statedSize(info, "DDS", header.width, header.height);
}

const char* decodeDds(const uint8_t* bytes, size_t size, DecodedImage& image)
{
    DdsHeader header;
    if (!readHeader(bytes, size, header))
        return "not a DDS file";
    if (const char* why = unsupportedFormat(header))
        return why;
    // readHeader has ensured at least HeaderBytes bytes, so the subtraction cannot wrap. The check
    // precedes startPicture, so a short file is refused before pixels are allocated.
    if (chainBytes(header) > size - HeaderBytes)
        return header.levels > 1 ? "the DDS file is shorter than its mipmap levels"
                                 : "the DDS file is shorter than its picture";
    startPicture(image, int(header.width), int(header.height));
    if ((header.formatFlags & HasFourCc) != 0)
        decodeBlocks(header, bytes + HeaderBytes, image);
    else
        decodeMasked(header, bytes + HeaderBytes, image);
    return nullptr;
}

}  // namespace platform::formats
