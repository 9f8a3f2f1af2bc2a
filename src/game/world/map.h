// The map phase machine: fades, play, the banner, the game-over fade.
#pragma once

void updateMap();
