// Which scene runs, and the request to switch: any code asks for the next
// scene here, and the frame tick takes the request once the tick's scene has
// run, so the switch takes effect on the next tick.
#pragma once

#include <cstdint>

using SceneId = int32_t;
constexpr SceneId SceneBoot = 0;
constexpr SceneId SceneTitle = 1;
constexpr SceneId SceneGame = 2;
constexpr SceneId NoSceneRequest = -1;

extern SceneId currentScene;      // SceneBoot at program start
extern int32_t sceneInitialised;  // 1 once the scene's first-entry step has run
extern SceneId requestedScene;    // NoSceneRequest, or the scene of the next tick

// The scene that runs from the next tick on; a later request in the same
// tick takes its place.
void requestScene(SceneId scene);
