#include "draw/map_scene.h"

void drawMapScene() {}
void drawRoomFigures(const GameState&) {}
void drawHeroine(const PlayerState&) {}
void drawHotspotMarkers(const Hotspot*) {}
