#include "world/room_logic.h"

void updateChapterOneRoom() {}
void pulseGlow() {}
void blinkApparitions() {}
void resetApparitionA() {}
void bobGhost() {}
void updateStruggle() {}
void releaseHeroine() {}
