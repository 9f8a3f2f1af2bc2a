// F3's overlay: ticks per second and the mean time of a tick over the last
// second, drawn by the window over the picture it shows. It never touches
// the game's back buffer, so no screenshot, recording or frame hash sees it.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/window_record.h"

namespace platform {

namespace {

// 3 by 5 pixel letters, a row in 3 bits (the high bit on the left).
struct OverlayGlyph {
    char character;
    uint8_t rows[5];
};
constexpr OverlayGlyph overlayGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'T', {7, 2, 2, 2, 2}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'M', {5, 7, 7, 5, 5}}, {' ', {0, 0, 0, 0, 0}},
};
constexpr int GlyphPixel = 2;  // window pixels a glyph pixel
constexpr int Margin = 4;

struct OverlayRecord {
    bool shown = false;
    std::string text = "- TPS - MS";
    std::chrono::steady_clock::time_point since{};
    int ticks = 0;
    double tickSeconds = 0;
};
OverlayRecord overlay;

const OverlayGlyph* glyphFor(char character)
{
    for (const OverlayGlyph& glyph : overlayGlyphs)
        if (glyph.character == character)
            return &glyph;
    return nullptr;
}

}  // namespace

std::string overlayText(double ticksPerSecond, double tickMilliseconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f TPS %.2f MS", ticksPerSecond, tickMilliseconds);
    return text;
}

void overlayRects(const std::string& text, SDL_Rect& box, std::vector<SDL_Rect>& lit)
{
    lit.clear();
    box = {Margin, Margin, int(text.size()) * 4 * GlyphPixel + GlyphPixel, 7 * GlyphPixel};
    for (size_t i = 0; i < text.size(); ++i) {
        const OverlayGlyph* glyph = glyphFor(text[i]);
        if (glyph == nullptr)
            continue;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if ((glyph->rows[row] >> (2 - column) & 1) != 0)
                    lit.push_back({box.x + GlyphPixel * (1 + int(i) * 4 + column), box.y + GlyphPixel * (1 + row),
                                   GlyphPixel, GlyphPixel});
    }
}

void toggleOverlay()
{
    overlay.shown = !overlay.shown;
    windowRecord.repaint = true;
}

// The figures cover the ticks that started in the last second or so: from
// the start of the first of them to the start of this one.
void noteTickTime(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end)
{
    const double span = std::chrono::duration<double>(start - overlay.since).count();
    if (overlay.ticks == 0 || span >= 1.0) {
        if (overlay.ticks > 0) {
            overlay.text = overlayText(overlay.ticks / span, overlay.tickSeconds * 1000.0 / overlay.ticks);
            if (overlay.shown)
                windowRecord.repaint = true;  // the figures changed, the frame perhaps not
        }
        overlay.since = start;
        overlay.ticks = 0;
        overlay.tickSeconds = 0;
    }
    ++overlay.ticks;
    overlay.tickSeconds += std::chrono::duration<double>(end - start).count();
}

void drawOverlay(SDL_Surface* surface, SDL_Renderer* renderer)
{
    if (!overlay.shown)
        return;
    SDL_Rect box;
    std::vector<SDL_Rect> lit;
    overlayRects(overlay.text, box, lit);
    if (renderer != nullptr) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer, &box);
        SDL_SetRenderDrawColor(renderer, 255, 240, 160, 255);
        SDL_RenderFillRects(renderer, lit.data(), int(lit.size()));
    } else if (surface != nullptr) {
        SDL_FillRect(surface, &box, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_FillRects(surface, lit.data(), int(lit.size()), SDL_MapRGB(surface->format, 255, 240, 160));
    }
}

}  // namespace platform
