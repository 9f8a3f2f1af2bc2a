// Finishing passes shared by every picture: film grain from a seeded hash
// (the same bytes on every build) and a darkening towards the edges.
#pragma once

#include <cairo.h>
#include <cstdint>

struct Finish {
    int grain = 0;            // grain amplitude in 8-bit steps, 0 = none
    double vignetteX = 0.0;   // darkening at the left and right edges, 0..1
    double vignetteY = 0.0;   // darkening at the top edge, 0..1
    double vignetteBottom = 0.0;  // darkening at the bottom edge, 0..1
    uint32_t seed = 1;
};

// Applies grain and vignette in place to a premultiplied ARGB32 surface.
void applyFinish(cairo_surface_t* surface, const Finish& finish);

// A well-mixed 32-bit hash of a seed and two coordinates.
uint32_t hashNoise(uint32_t seed, uint32_t x, uint32_t y);
