// Hotspots: stretches of a room's floor where the heroine can act.
#pragma once

#include <cstdint>

struct Hotspot {
    int32_t active = 0;
    int32_t state = 0;
    int32_t id = 0;
    int32_t room = 0;
    int32_t kind = 0;  // mapobjBank picture of its marker, 0 = none
    float xMin = 0.0f;
    float xMax = 0.0f;
};

constexpr int HotspotSourceRows = 12;
constexpr int HotspotCapacity = 102;

extern const Hotspot hotspotSource[HotspotSourceRows];
extern Hotspot hotspots[HotspotCapacity];
extern int32_t hotspotCount;

void resetHotspots();
void updateHotspots(Hotspot* table);
