// 16-bit mono PCM RIFF WAVE files, "fmt " first, as the game's loader wants.
#pragma once

#include <string>

#include "dsp.h"

bool writeWave(const std::string& path, const Signal& signal);
// Reads back a 16-bit mono file; false with a message naming what is wrong.
bool readWave(const std::string& path, Signal& signal, std::string& error);
