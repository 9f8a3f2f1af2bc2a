// One line of JSON with every game record, written by the runner after
// each tick (--state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The state after tick number tick; presents is the count of frames
// presented during it. No line break.
std::string stateDumpLine(uint64_t tick, int32_t presents);

// A line of stateDumpLine with frameHash added as its last field.
std::string withFrameHash(std::string line, const std::string& frameHash);

// 64-bit FNV-1a over the pixels' bytes (a back buffer's), as 16 lowercase
// hex digits.
std::string frameHashOf(const std::vector<uint32_t>& pixels);
