// 16-bit mono or stereo PCM RIFF WAVE files, "fmt " first, as the game's loader wants.
#pragma once

#include <string>

#include "dsp.h"

bool writeWave(const std::string& path, const Channels& channels);
// Reads back a 16-bit mono or stereo file; false with a message naming what is wrong.
bool readWave(const std::string& path, Channels& channels, std::string& error);
