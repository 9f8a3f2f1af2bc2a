// The game state record, the heroine's record and their resets.
#pragma once

#include <cstdint>

#include "gfx/device.h"

// The one record type of every animated thing.
struct Actor {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float velocity = 0.0f;
    int32_t alpha = 0;
    int32_t frame = 0;
    int32_t frameTicks = 0;
    int32_t timer = 0;
    int32_t mode = 0;
    int32_t flag = 0;
};

struct GameState {
    int32_t fadeAlpha = 0;
    int32_t mapPhase = 0;
    float scrollX = 0.0f;
    int32_t room = 0;
    int32_t chapter = 0;
    uint8_t dialogueActive = 0;
    TextRect textRect;
    int32_t scriptLine = 0;
    int32_t typedChars = 0;
    Actor struggle;
    int32_t catchCount = 0;
    Actor catchIcons[3];
    int32_t popupId = 0;
    uint8_t menuOpen = 0;
    int32_t menuIconHover = 0;
    Actor glow;
    Actor banner;
    Actor apparitionA;
    Actor apparitionB;
    int32_t grabState = 0;
    Actor ghost;
    int32_t menuPage = 0;
};

struct PlayerState {
    Actor body;
    int32_t picture = 0;
    int32_t motion = 0;  // 0 idle, 1 walking, 2 down pose, 3 caught
    uint8_t facingLeft = 0;
};

extern GameState gameState;
extern PlayerState playerState;

void newGame(GameState& game);
void restartChapter(GameState& game);
void resetPlayer();
