#include "gfx/sprite.h"

SpriteBank loadBank;
SpriteBank cursorBank;
SpriteBank blackBank;
SpriteBank titleBank;
SpriteBank gamemapBank;
SpriteBank girlwalkBank;
SpriteBank mapobjBank;
SpriteBank dialogBank;
SpriteBank standBank;
SpriteBank cgBank;
SpriteBank optionBank;
SpriteBank logoBank;

std::vector<DrawRecord>* drawLog = nullptr;

const char* bankName(const SpriteBank* bank)
{
    struct Named {
        const SpriteBank* bank;
        const char* name;
    };
    static const Named names[] = {
        {&loadBank, "loadBank"},       {&cursorBank, "cursorBank"},     {&blackBank, "blackBank"},
        {&titleBank, "titleBank"},     {&gamemapBank, "gamemapBank"},   {&girlwalkBank, "girlwalkBank"},
        {&mapobjBank, "mapobjBank"},   {&dialogBank, "dialogBank"},     {&standBank, "standBank"},
        {&cgBank, "cgBank"},           {&optionBank, "optionBank"},     {&logoBank, "logoBank"},
    };
    for (const Named& entry : names)
        if (entry.bank == bank)
            return entry.name;
    return "unknown";
}

const Texture* storeTexture(Texture&&) { return nullptr; }
void clearTextureStore() {}
void setQuadRect(SpriteBank&, float, float, float, float) {}
void setQuadCentred(SpriteBank&, float, float, float, float) {}
void setQuadMirror(SpriteBank&, int32_t) {}
void setQuadAlpha(SpriteBank&, int32_t) {}
void drawQuad(SpriteBank&, int32_t) {}
void drawQuadDestAlpha() {}
