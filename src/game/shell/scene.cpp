#include "shell/scene.h"

#include "frontend/title.h"
#include "input/input.h"

SceneId currentScene = SceneBoot;
int32_t sceneInitialised = 0;

namespace {

using SceneHandler = void (*)();

// Indexed by SceneId.
constexpr SceneHandler sceneHandlers[] = {runBootScene, runTitleScene, runGameScene};
constexpr SceneId SceneCount = sizeof(sceneHandlers) / sizeof(sceneHandlers[0]);

}  // namespace

void frameTick()
{
    pollInput();
    deriveActionFlags();
    // An unknown scene draws no frame.
    if (currentScene >= 0 && currentScene < SceneCount)
        sceneHandlers[currentScene]();
}

void switchToTitle()
{
    currentScene = SceneTitle;
    resetTitleFade();
    sceneInitialised = 0;
}
