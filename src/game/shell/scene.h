// The frame tick: each tick samples the input once and runs exactly one
// scene, which draws and presents one frame; then it takes the scene request
// (records/scene_request.h) of the tick.
#pragma once

#include <cstdint>

#include "records/scene_request.h"

constexpr int32_t FrameInterval = 15;  // milliseconds per tick

// One tick: poll input, derive the action flags, run the current scene,
// switch to the scene requested.
void frameTick();

// The switch to the scene requested, if any: the new scene starts with its
// first-entry step, the title with its fade in. frameTick ends with it.
void takeSceneRequest();
