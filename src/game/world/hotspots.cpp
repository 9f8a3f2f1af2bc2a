#include "world/hotspots.h"

const Hotspot hotspotSource[HotspotSourceRows] = {};
Hotspot hotspots[HotspotCapacity];
int32_t hotspotCount = 0;

void resetHotspots() {}
void updateHotspots(Hotspot*) {}
