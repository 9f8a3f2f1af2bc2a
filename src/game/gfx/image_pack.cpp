#include "gfx/image_pack.h"

#include "shell/scene.h"

void loadImagePack(std::string_view, SpriteBank&) {}
void loadImagePackBytes(const uint8_t*, size_t, std::string_view, SpriteBank&) {}
void drawLoadingFrame() {}
void loadAllPacks() { finishLoading(); }
