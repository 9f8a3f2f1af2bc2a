#include "platform/platform.h"

namespace platform {

bool openTextFace(int, bool) { return false; }
void closeTextFace() {}
bool renderGlyph(char32_t, GlyphBitmap&) { return false; }
int textLineHeight() { return 20; }

}  // namespace platform
