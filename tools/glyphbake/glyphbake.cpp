// glyphbake: renders the dialogue face into the game's glyph file at build
// time, so the game draws text without any font machinery of its own.
//
//   glyphbake OUT.bin
//
// The face is a Song/Ming-style serif when installed, else DejaVu Serif
// (bold), found by fontconfig and rendered by SDL_ttf, at the cell height and
// weight the game asks for. It holds printable ASCII, Latin-1 and every
// character of the script.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gfx/device.h"
#include "gfx/glyph_file.h"
#include "story/script.h"

namespace {

struct FaceChoice {
    const char* family;
    double emPerCell;  // em size for one cell: the Song faces fill it, the serif fallback runs wider
};

// A Song/Ming-style face first, a bold serif as the fallback.
const FaceChoice faceChoices[] = {
    {"Noto Serif CJK SC", 1.0}, {"Noto Serif CJK TC", 1.0}, {"Noto Serif CJK JP", 1.0},
    {"AR PL UMing CN", 1.0},    {"DejaVu Serif", 0.85},
};

struct FoundFace {
    std::string file;
    int index = 0;
    bool bold = false;
};

bool findFace(FcConfig* config, const char* family, bool bold, FoundFace& found)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int weight = FC_WEIGHT_REGULAR;
    // fontconfig always answers with something; keep it only when it is the family asked for.
    const bool ok = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                    std::string(reinterpret_cast<char*>(matchedFamily)) == family &&
                    FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        found.file = reinterpret_cast<char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        found.bold = weight >= FC_WEIGHT_BOLD;
    }
    FcPatternDestroy(match);
    return ok;
}

struct OpenFace {
    TTF_Font* font = nullptr;
    const char* family = nullptr;
    int baseline = 0;  // from the cell's top
};

OpenFace openFace(int cellHeight, bool bold)
{
    OpenFace open;
    FcConfig* config = FcInitLoadConfigAndFonts();
    for (const FaceChoice& choice : faceChoices) {
        FoundFace found;
        if (config == nullptr || !findFace(config, choice.family, bold, found))
            continue;
        const int emSize = static_cast<int>(std::lround(cellHeight * choice.emPerCell));
        open.font = TTF_OpenFontIndex(found.file.c_str(), emSize, found.index);
        if (open.font == nullptr)
            continue;
        if (bold && !found.bold)
            TTF_SetFontStyle(open.font, TTF_STYLE_BOLD);
        TTF_SetFontHinting(open.font, TTF_HINTING_NORMAL);
        open.family = choice.family;
        open.baseline = static_cast<int>(std::lround(cellHeight * 0.86));
        break;
    }
    if (config != nullptr)
        FcConfigDestroy(config);
    return open;
}

// Cuts the rows and columns of zero coverage around a glyph's ink; they
// would draw nothing.
void trimToInk(GlyphBitmap& glyph)
{
    int left = glyph.width, right = 0, top = glyph.height, bottom = 0;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.coverage[size_t(y) * glyph.width + x] != 0) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    std::vector<uint8_t> ink;
    for (int y = top; y < bottom; ++y)
        ink.insert(ink.end(), glyph.coverage.begin() + y * glyph.width + left,
                   glyph.coverage.begin() + y * glyph.width + right);
    glyph.offsetX += left < right ? left : 0;
    glyph.offsetY += top < bottom ? top : 0;
    glyph.width = left < right ? right - left : 0;
    glyph.height = top < bottom ? bottom - top : 0;
    glyph.coverage = std::move(ink);
}

// One character as SDL_ttf blends it; false when the face lacks it.
bool renderGlyph(const OpenFace& face, char32_t character, GlyphBitmap& glyph)
{
    if (!TTF_GlyphIsProvided32(face.font, character))
        return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(face.font, character, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0)
        return false;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face.font, character, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered == nullptr ? nullptr : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr)
        return true;  // a blank such as a space: advance only
    glyph.width = surface->w;
    glyph.height = surface->h;
    glyph.offsetY = face.baseline - TTF_FontAscent(face.font);
    glyph.coverage.resize(size_t(surface->w) * size_t(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            glyph.coverage[size_t(y) * surface->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    trimToInk(glyph);
    return true;
}

// Printable ASCII, Latin-1 and every character the script holds.
std::set<char32_t> charactersToBake()
{
    std::set<char32_t> characters;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        characters.insert(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        characters.insert(c);
    for (const ScriptLine& line : script)
        for (const char16_t* text : {line.text, line.speakerName})
            for (size_t i = 0; text != nullptr && text[i] != 0; ++i)
                characters.insert(text[i]);  // the script holds no surrogate pairs
    return characters;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: glyphbake OUT.bin\n", stderr);
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "glyphbake: cannot start the font renderer: %s\n", TTF_GetError());
        return 1;
    }
    const OpenFace open = openFace(TextFontHeight, TextFontWeight >= 700);
    if (open.font == nullptr) {
        std::fputs("glyphbake: no usable face (tried Noto Serif CJK, AR PL UMing, DejaVu Serif)\n", stderr);
        return 1;
    }
    GlyphFace face;
    face.cellHeight = TextFontHeight;
    face.weight = TextFontWeight;
    face.lineHeight = TextFontHeight;
    for (char32_t character : charactersToBake()) {
        GlyphBitmap glyph;
        if (renderGlyph(open, character, glyph))
            face.glyphs.emplace(character, std::move(glyph));
    }
    TTF_CloseFont(open.font);
    TTF_Quit();
    const std::vector<uint8_t> bytes = writeGlyphFile({face});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "glyphbake: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("glyphbake: %s at %d pixels, %zu glyphs, %zu bytes\n", open.family, TextFontHeight,
                face.glyphs.size(), bytes.size());
    return 0;
}
