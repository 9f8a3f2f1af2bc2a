// Measurements of generated sounds, for the spectrogram sheet and reviews.
#pragma once

#include "dsp.h"

// The fundamental of a stretch of voice by autocorrelation, 0 when unvoiced.
float pitchAt(const Signal& signal, size_t centre);
// Prints one line of figures per file (and a pitch contour for short
// sounds). Returns 1 when a file cannot be read.
int checkFiles(int count, char** paths);
