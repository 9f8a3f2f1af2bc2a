// Glyphs through SDL_ttf, the face found by fontconfig.
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>

namespace platform {

namespace {

// Null while no face is open, in which case renderGlyph reports every character as missing.
TTF_Font* face = nullptr;
FcConfig* fontConfig = nullptr;
// Both keep the values of the last face opened, even after closeTextFace. The starting pair is
// what a cell of 20 gives: 20 * 0.86 is 17.2, rounded to 17.
int faceCell = 20;
int faceBaseline = 17;

struct FaceChoice {
    const char* family;
    double emPerCell;  // em size for one cell: the Song faces fill it, the serif fallback runs wider
};

// A Song/Ming-style face first, a bold serif as the fallback.
const FaceChoice faceChoices[] = {
    {"Noto Serif CJK SC", 1.0}, {"Noto Serif CJK TC", 1.0}, {"Noto Serif CJK JP", 1.0},
    {"AR PL UMing CN", 1.0},    {"DejaVu Serif", 0.85},
};

// One font file can hold several faces, and index says which to open. The bold flag tells whether
// the face itself is bold, so that openTextFace knows when to thicken it.
struct FoundFace {
    std::string file;
    int index = 0;
    bool bold = false;
};

bool findFace(const char* family, bool bold, FoundFace& found)
{
    // Loaded at the first lookup and shared by the later families tried in the same openTextFace
    // call, which releases it before returning.
    if (fontConfig == nullptr)
        fontConfig = FcInitLoadConfigAndFonts();
    if (fontConfig == nullptr)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to come before FcFontMatch, which works on a pattern they have
    // completed.
    FcConfigSubstitute(fontConfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fontConfig, pattern, &result);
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
        // The string belongs to match, so it is copied before the pattern is destroyed below.
        found.file = reinterpret_cast<char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        found.bold = weight >= FC_WEIGHT_BOLD;
    }
    FcPatternDestroy(match);
    return ok;
}

// The face is open once found; fontconfig's tables are not needed after.
void releaseFontConfig()
{
    if (fontConfig != nullptr)
        FcConfigDestroy(fontConfig);
    fontConfig = nullptr;
}

}  // namespace

bool openTextFace(int cellHeight, bool bold)
{
    // The old face goes first, so a failed open leaves no face at all, not the former one.
    closeTextFace();
    // TTF_Init counts its calls; the check keeps each reopened face from adding to that count.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        warn(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    for (const FaceChoice& choice : faceChoices) {
        FoundFace found;
        if (!findFace(choice.family, bold, found))
            continue;
        // For a cell of 20, a factor of 1.0 gives an em of 20 and 0.85 one of 17.
        const int emSize = static_cast<int>(std::lround(cellHeight * choice.emPerCell));
        face = TTF_OpenFontIndex(found.file.c_str(), emSize, found.index);
        // A face that was found but cannot be opened is passed over for the next family.
        if (face == nullptr)
            continue;
        // Bold was asked for but the family only offered a lighter face, so SDL_ttf thickens the
        // strokes itself.
        if (bold && !found.bold)
            TTF_SetFontStyle(face, TTF_STYLE_BOLD);
        TTF_SetFontHinting(face, TTF_HINTING_NORMAL);
        faceCell = cellHeight;
        faceBaseline = static_cast<int>(std::lround(cellHeight * 0.86));
        releaseFontConfig();
        return true;
    }
    releaseFontConfig();
    warn("text: no usable face (tried Noto Serif CJK, AR PL UMing, DejaVu Serif); text will not show");
    return false;
}

void closeTextFace()
{
    if (face != nullptr)
        TTF_CloseFont(face);
    face = nullptr;
}

// False means the face has no such character or its metrics cannot be read. True with an empty
// coverage still carries an advance, so the caller must move on by it even with nothing to draw.
bool renderGlyph(char32_t character, GlyphBitmap& glyph)
{
    glyph = GlyphBitmap{};
    if (face == nullptr || !TTF_GlyphIsProvided32(face, character))
        return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, character, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return false;
    glyph.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, character, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr)
        return true;  // a blank such as a space: advance only
    // The fixed ARGB layout is what lets the loop below find the alpha in the top eight bits.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr)
        return true;
    glyph.width = surface->w;
    glyph.height = surface->h;
    glyph.offsetX = 0;
    // The rendered picture starts one ascent above the baseline, so this shift brings every glyph
    // of the face onto faceBaseline: with a baseline of 17 and an ascent of 18 the picture starts
    // at -1, one row above the cell.
    glyph.offsetY = faceBaseline - TTF_FontAscent(face);
    glyph.coverage.resize(size_t(surface->w) * size_t(surface->h));
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad its rows beyond the width.
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
        // The glyph was drawn in white, so its shape lies in the alpha alone: 0x80FFFFFF gives a
        // coverage of 0x80.
        for (int x = 0; x < surface->w; ++x)
            glyph.coverage[size_t(y) * surface->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

int textLineHeight() { return faceCell; }

}  // namespace platform
