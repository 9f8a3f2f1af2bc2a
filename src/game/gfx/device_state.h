// The software device's records: the presentation parameters, the device with
// its 959 by 539 ARGB back buffer, the quad buffer and the text font.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/view/back_buffer.h"
#include "records/text_rect.h"

// Format values kept as the presentation record names them.
constexpr uint32_t FormatUnknown = 0;
constexpr uint32_t FormatA8R8G8B8 = 21;
constexpr uint32_t FormatD32 = 71;

struct PresentParams {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = 0;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t swapEffect = 0;
    int32_t windowed = 0;
    int32_t enableAutoDepthStencil = 0;
    uint32_t autoDepthStencilFormat = 0;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRateInHz = 0;
    uint32_t presentationInterval = 0;
};

// Destination blend factors of the fixed pipeline.
constexpr int BlendInvSrcAlpha = 6;
constexpr int BlendDestAlpha = 7;

struct GfxDevice {
    bool created = false;
    bool sceneOpen = false;               // between beginFrame and endFrame
    int destBlend = BlendInvSrcAlpha;
    std::vector<uint32_t> backBuffer;     // BackBufferWidth * BackBufferHeight
    int32_t presentCount = 0;             // frames presented since start
};

struct QuadBuffer {
    bool created = false;
    uint32_t sizeBytes = 0;  // 3584: room for 128 vertices
};

// The text font the game asks for: a 20-pixel cell, 10 pixels wide, bold.
constexpr int32_t TextFontHeight = 20;
constexpr int32_t TextFontWidth = 10;
constexpr int32_t TextFontWeight = 700;

struct TextFont {
    bool created = false;
    int32_t height = 0;
    int32_t width = 0;
    int32_t weight = 0;
};

// Text format flags.
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_WORDBREAK = 0x10;

extern GfxDevice gfxDevice;
extern PresentParams presentParams;
extern QuadBuffer quadBuffer;
extern TextFont textFont;
