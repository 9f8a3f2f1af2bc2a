#include "story/script.h"

const ScriptLine script[ScriptRows] = {};

int32_t scriptTextLength(int32_t) { return 0; }
void startScriptLine(int32_t) {}
void updateTypewriter() {}
