/*
 * Builds the banks and their table from one list, owns the decoded textures and draws a bank's
 * quad with one slot's picture. Position, mirroring and alpha are set first and persist in the
 * bank between draws; drawQuad then logs the request and hands quad and texture to
 * drawQuadRemembered. Slots hold plain pointers into the texture store, so they dangle once
 * clearTextureStore has run.
 */
#include "gfx/sprite.h"

#include "gfx/device_state.h"
#include "gfx/frame_memory.h"

#include <algorithm>
#include <cmath>
#include <memory>

#define BANK(global, pack, pictures) SpriteBank global;
#include "gfx/bank_list.h"
#undef BANK

const std::array<BankRow, BankCount> bankTable = {{
#define BANK(global, pack, pictures) {&global, #global, "pic\\" #pack ".tad", pictures},
#include "gfx/bank_list.h"
#undef BANK
}};

const BankRow* bankRowOf(const SpriteBank* bank)
{
    for (const BankRow& row : bankTable)
        if (row.bank == bank)
            return &row;
    return nullptr;
}

const char* bankName(const SpriteBank* bank)
{
    const BankRow* row = bankRowOf(bank);
    return row != nullptr ? row->name : "unknown";
}

namespace {

std::vector<std::unique_ptr<Texture>> textureStore;

// Right or bottom edge of a centred quad: even sizes end one pixel short,
// odd ones (negative odd included) span their full size.
float centredFarEdge(float centre, float size)
{
    // The remainder keeps the sign of the size, so -3 gives -1 and still counts as odd; 5.5 is cut
    // to 5 first.
    const bool odd = std::fmod(std::trunc(size), 2.0f) != 0.0f;
    return static_cast<float>(double(centre) + double(size) / 2.0 - (odd ? 0.0 : 1.0));
}

void setCorners(SpriteBank& bank, float left, float top, float right, float bottom)
{
    bank.quad[0].x = left;
    bank.quad[0].y = top;
    bank.quad[1].x = right;
    bank.quad[1].y = top;
    bank.quad[2].x = left;
    bank.quad[2].y = bottom;
    bank.quad[3].x = right;
    bank.quad[3].y = bottom;
}

void logDraw(const SpriteBank& bank, int32_t slot, bool destAlpha)
{
    if (drawLog == nullptr)
        return;
    DrawRecord record;
    record.bank = &bank;
    record.slot = slot;
    record.quad = bank.quad;
    record.destAlpha = destAlpha;
    drawLog->push_back(record);
}

// Draws with the device's current destination blend; an empty or
// out-of-range slot draws nothing.
void drawBankQuad(const SpriteBank& bank, int32_t slot)
{
    if (slot < 0 || slot >= TextureSlots || bank.textures[slot] == nullptr)
        return;
    const BlendMode mode = gfxDevice.destBlend == BlendDestAlpha ? BlendMode::DestAlpha : BlendMode::InvSrcAlpha;
    drawQuadRemembered(bank.quad, *bank.textures[slot], mode);
}

}  // namespace

const Texture* storeTexture(Texture&& texture)
{
    // Both flags must be worked out before the move below takes the pixels; the rasteriser uses
    // them to copy or fill rows instead of blending.
    texture.opaque = std::all_of(texture.pixels.begin(), texture.pixels.end(), [](uint32_t p) { return p >> 24 == 0xFF; });
    texture.solid = !texture.pixels.empty() &&
                    std::all_of(texture.pixels.begin(), texture.pixels.end(),
                                [&texture](uint32_t p) { return p == texture.pixels.front(); });
    // Each texture has its own allocation, so handles given out earlier stay valid when the vector
    // grows.
    textureStore.push_back(std::make_unique<Texture>(std::move(texture)));
    return textureStore.back().get();
}

void clearTextureStore()
{
    forgetLastFrame();  // before its textures go
    textureStore.clear();
}

size_t storedTextureBytes()
{
    size_t bytes = 0;
    for (const std::unique_ptr<Texture>& texture : textureStore)
        bytes += texture->pixels.size() * sizeof(uint32_t);
    return bytes;
}

void setQuadRect(SpriteBank& bank, float left, float top, float width, float height)
{
    const float right = static_cast<float>(double(left) + width - 1.0);
    const float bottom = static_cast<float>(double(top) + height - 1.0);
    setCorners(bank, left, top, right, bottom);
}

void setQuadCentred(SpriteBank& bank, float centreX, float centreY, float width, float height)
{
    // Centre 480 with width 960 gives left 0 and right 959; centre 10 with width 5 gives 7.5 and
    // 12.5.
    const float left = static_cast<float>(double(centreX) - double(width) / 2.0);
    const float top = static_cast<float>(double(centreY) - double(height) / 2.0);
    setCorners(bank, left, top, centredFarEdge(centreX, width), centredFarEdge(centreY, height));
}

void setQuadMirror(SpriteBank& bank, int32_t mode)
{
    if (mode != 0 && mode != 1)
        return;
    // Running u from -1 to 0 samples the mirror image: at width 100, u = -1 is texel -100, which
    // the rasteriser folds to column 99.
    const float leftU = mode == 1 ? -1.0f : 0.0f;
    const float rightU = mode == 1 ? 0.0f : 1.0f;
    for (int corner = 0; corner < 4; ++corner) {
        bank.quad[corner].u = corner % 2 == 0 ? leftU : rightU;
        bank.quad[corner].v = corner < 2 ? 0.0f : 1.0f;
    }
}

void setQuadAlpha(SpriteBank& bank, int32_t alpha)
{
    // The shift keeps only the low eight bits, so 256 would turn into 0 and draw nothing.
    const uint32_t diffuse = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
    for (QuadVertex& vertex : bank.quad)
        vertex.diffuse = diffuse;
}

void drawQuad(SpriteBank& bank, int32_t slot)
{
    // Logged before the slot is checked, so a draw that shows nothing is recorded too.
    logDraw(bank, slot, false);
    drawBankQuad(bank, slot);
}

void drawQuadDestAlpha()
{
    logDraw(mapobjBank, 1, true);
    // drawBankQuad takes its mode from this field; left unrestored, later drawQuad calls would
    // blend by destination alpha as well.
    gfxDevice.destBlend = BlendDestAlpha;
    drawBankQuad(mapobjBank, 1);
    gfxDevice.destBlend = BlendInvSrcAlpha;
}
