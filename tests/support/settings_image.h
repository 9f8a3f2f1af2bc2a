// The settings file a --state line stands for, to hold a written file against.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

// The 2048 bytes the game writes for the line's volumes and marks (every
// record is reset before and after).
std::vector<uint8_t> settingsFileOfState(const nlohmann::json& state);
