// The heroine and the hotspot markers, drawn over the room.
#pragma once

struct PlayerState;
struct Hotspot;

void drawHeroine(const PlayerState& player);
void drawHotspotMarkers(const Hotspot* table);
