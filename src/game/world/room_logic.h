// Room logic of chapter 1: hotspot reactions, the glow, the apparitions,
// the seizure and the struggle, the ghost.
#pragma once

void updateChapterOneRoom();
void pulseGlow();
void blinkApparitions();
void resetApparitionA();
void bobGhost();
void updateStruggle();
void releaseHeroine();
