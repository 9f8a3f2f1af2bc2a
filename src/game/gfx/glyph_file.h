// The glyph file: the text face rendered at build time, as pure functions
// over bytes shared by the game's reader and the glyphbake tool.
//
// Layout, little-endian: the 8 bytes "GLYPHS01", a u16 face count, then per
// face u16 cell height, u16 weight, u16 line height, u32 glyph count and the
// glyphs in rising character order, each u32 character, i16 advance, i16
// offset x, i16 offset y, u16 width, u16 height and width x height coverage
// bytes (0 to 255) row by row. Nothing follows the last face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GlyphBitmap {
    int32_t width = 0;    // coverage bitmap size
    int32_t height = 0;
    int32_t offsetX = 0;  // from the pen position to the bitmap's left edge
    int32_t offsetY = 0;  // from the line's top to the bitmap's top edge
    int32_t advance = 0;  // pen advance in pixels
    std::vector<uint8_t> coverage;  // width * height, 0..255
};

struct GlyphFace {
    int32_t cellHeight = 0;
    int32_t weight = 0;      // 400 regular, 700 bold
    int32_t lineHeight = 0;  // pixels from one line's top to the next
    std::map<char32_t, GlyphBitmap> glyphs;
};

struct GlyphFile {
    std::vector<GlyphFace> faces;
    std::string fault;  // empty when the file is sound, else what is wrong (and no faces)
};

// Limits a sound file keeps; anything beyond them is a damaged file.
constexpr int32_t MaxGlyphFaces = 16;
constexpr int32_t MaxGlyphSide = 256;    // cell height, bitmap width and height
constexpr int32_t MaxGlyphOffset = 1024;  // advance and offsets, either sign

// Reads a whole glyph file. Never reads past size, and allocates no more than
// the bytes hold; a damaged file gives no faces and names the fault.
GlyphFile readGlyphFile(const uint8_t* bytes, size_t size);

// The bytes of a glyph file holding these faces.
std::vector<uint8_t> writeGlyphFile(const std::vector<GlyphFace>& faces);
