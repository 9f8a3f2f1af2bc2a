// Drawing of the map view: room, figures, markers, heroine, dialogue layer,
// banner, catch icons, menu, menu icon and fade.
#pragma once

void drawMapScene();
