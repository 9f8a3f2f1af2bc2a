// Sprite banks: one quad of four pre-transformed vertices and the textures of
// one image pack. Every picture is drawn as that quad with one texture slot.
#pragma once

#include "gfx/device.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(QuadVertex) == 28);

// A decoded picture: ARGB pixels with straight alpha.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;  // every texel's alpha is 255 (storeTexture finds out)
    bool solid = false;   // every texel is the same colour (storeTexture finds out)
};

constexpr int TextureSlots = 130;

struct SpriteBank {
    // Triangle-strip order: top-left, top-right, bottom-left, bottom-right.
    std::array<QuadVertex, 4> quad = {{
        {0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
        {0, 0, 0, 1, 0xFFFFFFFF, 1, 0},
        {0, 0, 0, 1, 0xFFFFFFFF, 0, 1},
        {0, 0, 0, 1, 0xFFFFFFFF, 1, 1},
    }};
    std::array<const Texture*, TextureSlots> textures = {};  // null = empty slot
};

extern SpriteBank loadBank;
extern SpriteBank cursorBank;
extern SpriteBank blackBank;
extern SpriteBank titleBank;
extern SpriteBank gamemapBank;
extern SpriteBank girlwalkBank;
extern SpriteBank mapobjBank;
extern SpriteBank dialogBank;
extern SpriteBank standBank;
extern SpriteBank cgBank;
extern SpriteBank optionBank;
extern SpriteBank logoBank;

// One row per bank: its global, the global's name (for messages and the draw
// log), the pack that fills it and how many pictures the game draws from it.
struct BankRow {
    SpriteBank* bank;
    const char* name;
    const char* packPath;
    int32_t slotCount;
};
constexpr int BankCount = 12;

// In the order the load sequence fills them; the logo, which the boot's
// first tick loads, stands last.
extern const std::array<BankRow, BankCount> bankTable;

// The bank's row; null for a bank that is not one of the twelve.
const BankRow* bankRowOf(const SpriteBank* bank);

// The bank's global name ("mapobjBank"); "unknown" for any other bank.
const char* bankName(const SpriteBank* bank);

// Gives a decoded picture to the texture store, which owns it until the
// records are reset; returns the handle a bank slot holds.
const Texture* storeTexture(Texture&& texture);
// Frees every stored texture (the records' reset empties every bank first).
void clearTextureStore();
// The bytes of every stored texture's pixels.
size_t storedTextureBytes();

void setQuadRect(SpriteBank& bank, float left, float top, float width, float height);
void setQuadCentred(SpriteBank& bank, float centreX, float centreY, float width, float height);
void setQuadMirror(SpriteBank& bank, int32_t mode);
void setQuadAlpha(SpriteBank& bank, int32_t alpha);
void drawQuad(SpriteBank& bank, int32_t slot);
void drawQuadDestAlpha();

// A test-only log of the draws of a frame: when drawLog points at a vector,
// every drawQuad, drawQuadDestAlpha and drawText appends one entry.
struct DrawRecord {
    const SpriteBank* bank = nullptr;  // null for text
    int32_t slot = 0;
    std::array<QuadVertex, 4> quad = {};
    bool destAlpha = false;
    bool text = false;
    // For text: the characters drawn (count applied), rectangle, format, colour.
    std::u16string drawnText;
    TextRect rect = {};
    uint32_t format = 0;
    uint32_t colour = 0;
};
extern std::vector<DrawRecord>* drawLog;
