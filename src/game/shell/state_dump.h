// One line of JSON with every game record, written by the runner after
// each tick (--state).
#pragma once

#include <cstdint>
#include <string>

// The state after tick number tick; presents is the count of frames
// presented during it; frameHash is added when not empty. No line break.
std::string stateDumpLine(uint64_t tick, int32_t presents, const std::string& frameHash);

// 64-bit FNV-1a over the back buffer's bytes, as 16 lowercase hex digits.
std::string backBufferHash();
