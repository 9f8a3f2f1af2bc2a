// Sprite banks: one quad of four pre-transformed vertices and the textures of
// one image pack. Every picture is drawn as that quad with one texture slot.
#pragma once

#include "gfx/draw_log.h"
#include "gfx/texture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

#define BANK(global, pack, pictures) extern SpriteBank global;
#include "gfx/bank_list.h"
#undef BANK

// One row per bank: its global, the global's name (for messages and the draw
// log), the pack that fills it and how many pictures the game draws from it.
struct BankRow {
    SpriteBank* bank;
    const char* name;
    const char* packPath;
    int32_t slotCount;
};
#define BANK(global, pack, pictures) +1
constexpr int BankCount = 0
#include "gfx/bank_list.h"
    ;
#undef BANK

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
