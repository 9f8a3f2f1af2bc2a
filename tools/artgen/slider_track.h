// The options page's slider track, drawn from the game's own slider layout.
#pragma once

#include <cairo.h>

cairo_surface_t* drawSliderTrack();
