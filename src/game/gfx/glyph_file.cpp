/*
 * Converts between glyph file bytes and faces. Reading passes one Reader cursor down from file to
 * face to glyph; each level takes its fields in file order and returns a fault text, empty on
 * success. The first fault ends the parse, and readGlyphFile then discards the faces read so far.
 * Writing emits the same order of fields but checks no limits, so both directions must change
 * together.
 */
#include "gfx/glyph_file.h"

#include <cstring>

namespace {

constexpr char Magic[8] = {'G', 'L', 'Y', 'P', 'H', 'S', '0', '1'};
// The least a glyph can take: 4 bytes of character and five 2-byte fields.
constexpr size_t GlyphHeaderBytes = 14;

// Reads little-endian fields in turn; once past the end, every read fails.
struct Reader {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    bool take(size_t count, uint32_t& value)
    {
        // at never exceeds size, so this subtraction cannot wrap, while at + count could.
        if (size - at < count)
            return false;
        value = 0;
        // Runs from the last byte down so that the first ends up lowest: 0x34 0x12 gives 0x12,
        // then 0x1234.
        for (size_t i = count; i-- > 0;)
            value = value << 8 | bytes[at + i];
        at += count;
        return true;
    }
    bool u16(int32_t& value)
    {
        uint32_t raw = 0;
        const bool ok = take(2, raw);
        value = int32_t(raw);
        return ok;
    }
    bool i16(int32_t& value)
    {
        uint32_t raw = 0;
        const bool ok = take(2, raw);
        // Narrowing to 16 bits first brings back the sign: 0xFFFE becomes -2, not 65534.
        value = int32_t(int16_t(uint16_t(raw)));
        return ok;
    }
};

bool withinOffset(int32_t value) { return value >= -MaxGlyphOffset && value <= MaxGlyphOffset; }

// One glyph record and its coverage; an empty string when sound.
std::string readGlyph(Reader& in, char32_t& character, GlyphBitmap& glyph)
{
    uint32_t code = 0;
    // The || chain reads left to right, so its order is the file's field order.
    if (!in.take(4, code) || !in.i16(glyph.advance) || !in.i16(glyph.offsetX) || !in.i16(glyph.offsetY) ||
        !in.u16(glyph.width) || !in.u16(glyph.height))
        return "cut short inside a glyph record";
    character = char32_t(code);
    if (code > 0x10FFFF)
        return "character " + std::to_string(code) + " is not a Unicode character";
    // Width and height come from unsigned fields, so an upper bound is enough; it keeps their
    // product to 65536 at most.
    if (!withinOffset(glyph.advance) || !withinOffset(glyph.offsetX) || !withinOffset(glyph.offsetY) ||
        glyph.width > MaxGlyphSide || glyph.height > MaxGlyphSide)
        return "character " + std::to_string(code) + " has an absurd size or offset";
    const size_t coverage = size_t(glyph.width) * size_t(glyph.height);
    if (in.size - in.at < coverage)
        return "character " + std::to_string(code) + "'s coverage runs past the end";
    glyph.coverage.assign(in.bytes + in.at, in.bytes + in.at + coverage);
    in.at += coverage;
    return "";
}

std::string readFace(Reader& in, GlyphFace& face)
{
    uint32_t count = 0;
    if (!in.u16(face.cellHeight) || !in.u16(face.weight) || !in.u16(face.lineHeight) || !in.take(4, count))
        return "cut short inside a face header";
    if (face.cellHeight < 1 || face.cellHeight > MaxGlyphSide || face.lineHeight < 1 ||
        face.lineHeight > MaxGlyphSide)
        return "a face has an absurd cell or line height";
    // Bounds the loop before it starts, by division so that nothing overflows: 140 bytes left
    // allow at most 10 glyphs.
    if (count > (in.size - in.at) / GlyphHeaderBytes)
        return "a face states " + std::to_string(count) + " glyphs, more than the file holds";
    char32_t previous = 0;
    for (uint32_t i = 0; i < count; ++i) {
        char32_t character = 0;
        GlyphBitmap glyph;
        const std::string fault = readGlyph(in, character, glyph);
        if (!fault.empty())
            return fault;
        // Equal characters fail too, as the map would silently drop the second; i > 0 lets
        // character 0 come first.
        if (i > 0 && character <= previous)
            return "the glyphs are not in rising character order";
        previous = character;
        face.glyphs.emplace_hint(face.glyphs.end(), character, std::move(glyph));
    }
    return "";
}

std::string readFaces(const uint8_t* bytes, size_t size, std::vector<GlyphFace>& faces)
{
    Reader in{bytes, size};
    // Size is tested first so that memcmp stays inside a short file.
    if (size < sizeof Magic || std::memcmp(bytes, Magic, sizeof Magic) != 0)
        return "not a glyph file (no \"GLYPHS01\" at its start)";
    in.at = sizeof Magic;
    int32_t count = 0;
    if (!in.u16(count))
        return "cut short before the face count";
    if (count < 1 || count > MaxGlyphFaces)
        return "the face count " + std::to_string(count) + " is out of range";
    for (int32_t i = 0; i < count; ++i) {
        faces.emplace_back();
        const std::string fault = readFace(in, faces.back());
        if (!fault.empty())
            return "face " + std::to_string(i) + ": " + fault;
    }
    if (in.at != size)
        return std::to_string(size - in.at) + " bytes follow the last face";
    return "";
}

// Low byte first, as take expects, dropping higher bytes: -2 in two bytes is FE FF, which i16
// reads back as -2.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

GlyphFile readGlyphFile(const uint8_t* bytes, size_t size)
{
    GlyphFile file;
    file.fault = bytes == nullptr ? "no bytes" : readFaces(bytes, size, file.faces);
    if (!file.fault.empty())
        file.faces.clear();
    return file;
}

std::vector<uint8_t> writeGlyphFile(const std::vector<GlyphFace>& faces)
{
    std::vector<uint8_t> out(std::begin(Magic), std::end(Magic));
    put(out, uint32_t(faces.size()), 2);
    for (const GlyphFace& face : faces) {
        put(out, uint32_t(face.cellHeight), 2);
        put(out, uint32_t(face.weight), 2);
        put(out, uint32_t(face.lineHeight), 2);
        put(out, uint32_t(face.glyphs.size()), 4);
        // The map iterates in rising character order, which readFace insists on.
        for (const auto& [character, glyph] : face.glyphs) {
            put(out, uint32_t(character), 4);
            for (int32_t value : {glyph.advance, glyph.offsetX, glyph.offsetY, glyph.width, glyph.height})
                put(out, uint32_t(value), 2);
            // Coverage must hold exactly width * height bytes, or a reader loses its place in
            // whatever follows.
            out.insert(out.end(), glyph.coverage.begin(), glyph.coverage.end());
        }
    }
    return out;
}
