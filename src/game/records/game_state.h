// The game state record and the heroine's record, with their resets: the
// records every subsystem reads, below all of them (no game includes but
// records/).
#pragma once

#include <cstdint>

#include "records/text_rect.h"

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

// GameState.mapPhase: play, the timed transitions around it and the fades
// out of a room, one phase per door so the story knows where it leads.
constexpr int32_t MapPhaseFadeIn = 0;
constexpr int32_t MapPhasePlay = 1;
constexpr int32_t MapPhaseLeaveRoomZero = 2;   // past the right edge of room 0
constexpr int32_t MapPhaseBannerIn = 3;
constexpr int32_t MapPhaseBannerOut = 4;
constexpr int32_t MapPhaseRoomOneDoors = 5;    // 5 to 7: the doors of room 1, left to right
constexpr int32_t MapPhaseRoomTwoDoors = 8;    // 8 to 10
constexpr int32_t MapPhaseRoomThreeDoors = 11; // 11 to 13
constexpr int32_t MapPhaseGameOverFade = 15;

// GameState.grabState: who holds the heroine.
constexpr int32_t GrabFree = 0;
constexpr int32_t GrabByApparitionA = 1;
constexpr int32_t GrabByApparitionB = 2;

// GameState.catchCount: the seizures the heroine can take; the last one ends
// in the game-over fade.
constexpr int32_t CatchLimit = 3;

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
    int32_t catchCount = 0;  // 0 to CatchLimit
    Actor catchIcons[CatchLimit];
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
    int32_t motion = 0;  // MotionIdle, MotionWalking, MotionDownPose or MotionCaught
    uint8_t facingLeft = 0;
};

// PlayerState.motion.
constexpr int32_t MotionIdle = 0;
constexpr int32_t MotionWalking = 1;
constexpr int32_t MotionDownPose = 2;
constexpr int32_t MotionCaught = 3;

extern GameState gameState;
extern PlayerState playerState;

// GameState.scriptLine: the rows of the script the code names.
constexpr int32_t ScriptRowLockedDoor = 27;  // also the first row after the opening
constexpr int32_t ScriptRowHint = 28;
constexpr int32_t ScriptRowClosing = 30;

// One more seizure counted, up to CatchLimit.
void countCatch();

// Puts a script row up in the dialogue box; the typewriter (story/script.h)
// types it from the next tick on.
void startScriptLine(int32_t row);

// The fields a new game and a restarted chapter set alike.
void resetChapterFields(GameState& game);
// A new game from room 0, its opening line up.
void newGame(GameState& game);
// The heroine back at the start of a room.
void resetPlayer();
