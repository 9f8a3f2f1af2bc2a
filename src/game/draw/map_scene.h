// Drawing of the map view: room, figures, markers, heroine, dialogue layer,
// banner, catch icons, menu, menu icon and fade.
#pragma once

struct GameState;
struct PlayerState;
struct Hotspot;

void drawMapScene();
void drawRoomFigures(const GameState& game);
void drawHeroine(const PlayerState& player);
void drawHotspotMarkers(const Hotspot* table);
