/*
 * Holds the running scene and the single pending request to replace it.
 */
#include "records/scene_request.h"

SceneId currentScene = SceneBoot;
int32_t sceneInitialised = 0;
SceneId requestedScene = NoSceneRequest;

void requestScene(SceneId scene) { requestedScene = scene; }
