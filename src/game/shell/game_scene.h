// The game scene: the map and its phase machine (fades, play, the banner,
// the game-over fade) with the in-game menu over it, or the game-over screen.
#pragma once

// The game scene's tick (the frame tick calls it while the game runs).
void runGameScene();
