// The dialogue script and its typewriter.
#pragma once

#include <cstdint>

struct ScriptLine {
    int32_t index;
    int32_t speaker;  // 0 nobody, 1 Varezev, 2 Zivi, 3 Yomika, 4 Durari
    const char16_t* speakerName;
    const char16_t* text;
    int32_t reserved;
};

constexpr int ScriptRows = 31;
extern const ScriptLine script[ScriptRows];

// Length of a row's text in UTF-16 code units.
int32_t scriptTextLength(int32_t row);

// One tick of the typewriter while a line is up.
void updateTypewriter();
