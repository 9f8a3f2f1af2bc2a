// drawText: glyphs of the baked face laid out in a rectangle, blended in one
// colour, clipped to the rectangle.
#include "gfx/text.h"

#include "gfx/device_state.h"
#include "gfx/raster.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

// The glyph file's faces, read once for the whole run, and the one in use.
std::vector<GlyphFace> glyphFaces;
bool glyphFileRead = false;
const GlyphFace* textFace = nullptr;

const GlyphBitmap& glyphOf(char32_t character)
{
    static GlyphBitmap missing;
    const auto found = textFace->glyphs.find(character);
    if (found != textFace->glyphs.end())
        return found->second;
    missing.advance = textFont.width;  // a character the face lacks keeps its place
    return missing;
}

// The leading count UTF-16 units (all of them for a negative count, up to the
// terminator) as characters; a surrogate pair cut by the count is dropped.
std::u32string leadingCharacters(const char16_t* text, int32_t count)
{
    std::u32string out;
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i) {
        const char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool pairComplete = high && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF && (count < 0 || i + 1 < count);
        if (pairComplete) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (!high && !(unit >= 0xDC00 && unit <= 0xDFFF)) {
            out.push_back(unit);
        }
    }
    return out;
}

bool isIdeographic(char32_t c) { return c >= 0x2E80 && !(c >= 0xFF61 && c <= 0xFFDC); }

struct Line {
    size_t begin = 0;
    size_t end = 0;
};

int widthOf(const std::u32string& chars, Line line)
{
    int width = 0;
    for (size_t i = line.begin; i < line.end; ++i)
        width += glyphOf(chars[i]).advance;
    return width;
}

// Lines end at line feeds and, with word breaking, where the next character
// would pass the right edge: after the last blank, or at an ideograph. A word
// wider than the rectangle stays whole and is clipped.
std::vector<Line> layoutLines(const std::u32string& chars, int width, bool wordBreak)
{
    std::vector<Line> lines;
    Line line;
    Line breakAt{0, 0};  // end of this line and start of the next, if broken there
    int x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1};
            breakAt = Line{0, 0};
            x = 0;
            continue;
        }
        const int advance = glyphOf(c).advance;
        if (wordBreak && i > line.begin && c != U' ' && x + advance > width) {
            if (isIdeographic(c) || isIdeographic(chars[i - 1]))
                breakAt = Line{i, i};
            if (breakAt.end > line.begin) {
                line.end = breakAt.begin;
                lines.push_back(line);
                line = Line{breakAt.end, breakAt.end};
                breakAt = Line{0, 0};
                x = widthOf(chars, Line{line.begin, i});
            }
        }
        x += advance;
        if (c == U' ')
            breakAt = Line{i, i + 1};
    }
    line.end = chars.size();
    lines.push_back(line);
    return lines;
}

// One glyph's coverage in the colour, blended row by row inside the clip.
void drawGlyph(const GlyphBitmap& glyph, int penX, int lineTop, const TextRect& clip, uint32_t colour)
{
    const int left = std::max({penX + glyph.offsetX, clip.left, 0});
    const int right = std::min({penX + glyph.offsetX + glyph.width, clip.right, BackBufferWidth});
    const int top = std::max({lineTop + glyph.offsetY, clip.top, 0});
    const int bottom = std::min({lineTop + glyph.offsetY + glyph.height, clip.bottom, BackBufferHeight});
    if (left >= right || top >= bottom)
        return;
    uint32_t source[BackBufferWidth];
    const uint32_t alpha = colour >> 24;
    uint32_t* pixels = backBufferPixels();
    for (int y = top; y < bottom; ++y) {
        const uint8_t* coverage = glyph.coverage.data() + size_t(y - lineTop - glyph.offsetY) * glyph.width;
        for (int x = left; x < right; ++x) {
            const uint32_t a = (coverage[x - penX - glyph.offsetX] * alpha + 127) / 255;
            source[x - left] = a << 24 | (colour & 0x00FFFFFFu);
        }
        blendRow(pixels + size_t(y) * BackBufferWidth + left, source, right - left, 255);
    }
}

}  // namespace

bool useGlyphFile(const uint8_t* bytes, size_t size, std::string_view name)
{
    glyphFileRead = true;
    textFace = nullptr;
    GlyphFile file = readGlyphFile(bytes, size);
    glyphFaces = std::move(file.faces);
    if (!file.fault.empty())
        platform::warn(std::string(name) + ": damaged glyph file: " + file.fault + "; text will not show");
    return file.fault.empty();
}

void forgetGlyphFile()
{
    glyphFaces.clear();
    glyphFileRead = false;
    textFace = nullptr;
}

bool openTextFace(int32_t cellHeight, int32_t weight)
{
    if (!glyphFileRead) {
        std::vector<uint8_t> bytes;
        if (platform::readDataFile(GlyphFilePath, MaxGlyphFileBytes, bytes))
            useGlyphFile(bytes.data(), bytes.size(), platform::dataFilePath(GlyphFilePath));
        else
            platform::warn(platform::dataFilePath(GlyphFilePath) + ": glyph file cannot be opened; text will not show");
        glyphFileRead = true;  // also when it could not be opened: warned once
    }
    textFace = nullptr;
    for (const GlyphFace& face : glyphFaces)
        if (face.cellHeight == cellHeight && face.weight == weight)
            textFace = &face;
    return textFace != nullptr;
}

void drawTextNow(const char16_t* text, int32_t count, const TextRect& rect, uint32_t format, uint32_t colour)
{
    if (!textFont.created || textFace == nullptr || count == 0)
        return;
    const std::u32string chars = leadingCharacters(text, count);
    const int width = rect.right - rect.left;
    const std::vector<Line> lines = layoutLines(chars, width, (format & DT_WORDBREAK) != 0);
    const int lineHeight = textFace->lineHeight;
    int top = rect.top;
    if (format & DT_VCENTER)
        top += (rect.bottom - rect.top - lineHeight * static_cast<int>(lines.size())) / 2;
    for (const Line& line : lines) {
        int penX = rect.left;
        if (format & DT_CENTER)
            penX += (width - widthOf(chars, line)) / 2;
        for (size_t i = line.begin; i < line.end; ++i) {
            const GlyphBitmap& glyph = glyphOf(chars[i]);
            drawGlyph(glyph, penX, top, rect, colour);
            penX += glyph.advance;
        }
        top += lineHeight;
    }
}

std::u16string drawnUnits(const char16_t* text, int32_t count)
{
    std::u16string units;
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i)
        units.push_back(text[i]);
    return units;
}
