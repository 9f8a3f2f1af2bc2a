// The frame tick and the scene switch: each tick samples the input once and
// runs exactly one scene, which draws and presents one frame.
#pragma once

#include <cstdint>

using SceneId = int32_t;
constexpr SceneId SceneBoot = 0;
constexpr SceneId SceneTitle = 1;
constexpr SceneId SceneGame = 2;

constexpr int32_t FrameInterval = 15;  // milliseconds per tick

extern SceneId currentScene;     // SceneBoot at program start
extern int32_t sceneInitialised; // 1 once the scene's first-entry step has run

// One tick: poll input, derive the action flags, run the current scene.
void frameTick();

// The closing step of the load sequence: switch to the title and seed rand().
void finishLoading();

// Scene handlers, called only by frameTick.
void runBootScene();   // frontend/boot.cpp
void runTitleScene();  // frontend/title.cpp
void runGameScene();   // world/state.cpp
