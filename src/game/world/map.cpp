#include "world/map.h"

void updateMap() {}
