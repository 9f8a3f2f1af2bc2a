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

// The switch back to the title, from the load sequence, the in-game menu and
// the game-over screen; the title starts on the next tick.
void switchToTitle();

// Scene handlers, by SceneId; only frameTick calls them.
void runBootScene();   // frontend/boot.cpp
void runTitleScene();  // frontend/title.cpp
void runGameScene();   // shell/game_scene.cpp
