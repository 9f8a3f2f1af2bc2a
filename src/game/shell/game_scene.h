// The game scene: the map with the in-game menu over it, or the game-over
// screen. The map opens the menu through here.
#pragma once

// The in-game menu over the map, on its main page or straight on the
// options page, from the next tick on.
void openGameMenu();
void openGameMenuOnOptions();
