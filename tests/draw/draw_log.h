// Reads the graphics layer's draw log of one frame as short, comparable rows:
// which picture of which bank, where its corners landed, at what alpha.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Drawn {
    std::string bank;  // the bank's global name, "text" for drawText
    int32_t slot = 0;
    float left = 0, top = 0, right = 0, bottom = 0;  // top-left and bottom-right vertex
    uint32_t alpha = 255;                            // the top byte of the vertex colour
    bool mirrored = false;
    bool destAlpha = false;

    bool operator==(const Drawn&) const = default;
};

inline Drawn quad(const char* bank, int32_t slot, float left, float top, float right, float bottom,
                  uint32_t alpha = 255)
{
    return Drawn{bank, slot, left, top, right, bottom, alpha, false, false};
}

void PrintTo(const Drawn& drawn, std::ostream* out);

// Runs one draw operation with the log on and returns its rows in order.
std::vector<Drawn> recordDraws(void (*draw)());

// Only the rows of one bank, in order.
std::vector<Drawn> rowsOf(const std::vector<Drawn>& rows, const std::string& bank);

// True when every bank is opaque white and unmirrored.
bool banksAtRest();
