// Where the picture stands in the window, and the cursor mapped back into
// picture pixels. Pure functions, no SDL.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class ScaleMode { Aspect, Integer, Stretch };

// "aspect", "integer" or "stretch"; anything else is Aspect.
ScaleMode scaleModeNamed(std::string_view name);

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The picture's rectangle inside an output of the given size: the aspect kept
// with black bars, whole multiples only (falling back to Aspect when even one
// does not fit), or stretched over the whole output.
ViewRect viewRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, ScaleMode mode);

// A position in output pixels as a picture pixel (may lie outside the picture).
void outputToPicture(const ViewRect& view, int pictureWidth, int pictureHeight, double outputX, double outputY,
                     int& pictureX, int& pictureY);

}  // namespace platform

namespace platform {

// Nearest-neighbour copy of a width x height picture into the view rectangle
// of a target whose rows are pitchPixels apart (the target's pixel is the
// source pixel under its centre).
void stretchNearest(const uint32_t* source, int width, int height, uint32_t* target, int pitchPixels,
                    const ViewRect& view);

}  // namespace platform
