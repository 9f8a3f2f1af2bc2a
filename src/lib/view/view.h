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

// The window as the cursor sees it: its size in the desktop's units (the
// cursor's), its output in pixels (larger on high-density displays), and how
// the picture is scaled into that output.
struct WindowGeometry {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    ScaleMode mode = ScaleMode::Aspect;
};

struct PicturePoint {
    int x = 0;
    int y = 0;
};

// The cursor at a window position as a picture pixel. On the bars around the
// picture it stops one pixel past the nearest edge (-1 or the picture's size),
// where the game's cursor clamp reads it as outside the client area: no click
// from the bar above the picture, as from above the window's client area.
PicturePoint cursorInPicture(const WindowGeometry& window, int pictureWidth, int pictureHeight, int windowX,
                             int windowY);

}  // namespace platform

namespace platform {

// Nearest-neighbour copy of a width x height picture into the view rectangle
// of a target whose rows are pitchPixels apart (the target's pixel is the
// source pixel under its centre).
void stretchNearest(const uint32_t* source, int width, int height, uint32_t* target, int pitchPixels,
                    const ViewRect& view);

}  // namespace platform
