// Captures the draw log for the lifetime of the object.
#pragma once

#include <vector>

#include "gfx/sprite.h"

struct DrawCapture {
    DrawCapture() { drawLog = &draws; }
    ~DrawCapture() { drawLog = nullptr; }
    DrawCapture(const DrawCapture&) = delete;
    DrawCapture& operator=(const DrawCapture&) = delete;

    // True when any draw of the log came from bank.
    bool drew(const SpriteBank& bank) const
    {
        for (const DrawRecord& record : draws)
            if (record.bank == &bank)
                return true;
        return false;
    }

    std::vector<DrawRecord> draws;
};
