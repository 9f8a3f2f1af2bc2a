#include "shell/scene.h"

#include <cstdlib>

#include "frontend/title.h"
#include "input/input.h"
#include "platform/platform.h"

SceneId currentScene = SceneBoot;
int32_t sceneInitialised = 0;

void frameTick()
{
    pollInput();
    deriveActionFlags();
    switch (currentScene) {
    case SceneBoot: runBootScene(); break;
    case SceneTitle: runTitleScene(); break;
    case SceneGame: runGameScene(); break;
    default: break;  // an unknown scene draws no frame
    }
}

void finishLoading()
{
    currentScene = SceneTitle;
    resetTitleFade();
    sceneInitialised = 0;
    std::srand(platform::tickCount());
}
