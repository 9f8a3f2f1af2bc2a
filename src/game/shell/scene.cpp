/*
 * Runs one tick of the current scene: input is polled and turned into flags before the handler
 * reads them, and a scene request is taken after it.
 */
#include "shell/scene.h"

#include "frontend/boot.h"
#include "frontend/title.h"
#include "input/input.h"
#include "shell/game_scene.h"

namespace {

using SceneHandler = void (*)();

// Indexed by SceneId.
constexpr SceneHandler sceneHandlers[] = {runBootScene, runTitleScene, runGameScene};
constexpr SceneId SceneCount = sizeof(sceneHandlers) / sizeof(sceneHandlers[0]);

}  // namespace

void takeSceneRequest()
{
    if (requestedScene == NoSceneRequest)
        return;
    currentScene = requestedScene;
    requestedScene = NoSceneRequest;
    if (currentScene == SceneTitle)
        resetTitleFade();
    // Requesting the scene that already runs therefore restarts its first-entry step.
    sceneInitialised = 0;
}

void frameTick()
{
    pollInput();
    deriveActionFlags();
    // An unknown scene draws no frame.
    if (currentScene >= 0 && currentScene < SceneCount)
        sceneHandlers[currentScene]();
    takeSceneRequest();
}
