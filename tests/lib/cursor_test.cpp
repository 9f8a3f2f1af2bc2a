// The window's cursor as a picture pixel: every scaling mode, window sizes
// from the picture's own to full screen, high-density outputs, and the bars.
#include <gtest/gtest.h>

#include "lib/view/view.h"

namespace {

using platform::ScaleMode;
using platform::WindowGeometry;

// A window of w by h desktop units whose output has scale times as many pixels.
WindowGeometry window(int w, int h, double scale, ScaleMode mode)
{
    return WindowGeometry{w, h, static_cast<int>(w * scale), static_cast<int>(h * scale), mode};
}

struct CursorCase {
    const char* what;
    WindowGeometry geometry;
    int windowX, windowY;
    int pictureX, pictureY;
};

template <size_t N>
void expectCursor(const CursorCase (&cases)[N])
{
    for (const CursorCase& c : cases) {
        const platform::PicturePoint point = platform::cursorInPicture(c.geometry, 959, 539, c.windowX, c.windowY);
        EXPECT_EQ(point.x, c.pictureX) << c.what;
        EXPECT_EQ(point.y, c.pictureY) << c.what;
    }
}

TEST(CursorMapping, LandsOnThePixelShownUnderItInEveryModeAndScale)
{
    const CursorCase cases[] = {
        {"own size: first pixel", window(959, 539, 1, ScaleMode::Aspect), 0, 0, 0, 0},
        {"own size: last pixel", window(959, 539, 1, ScaleMode::Aspect), 958, 538, 958, 538},
        {"own size: the menu icon", window(959, 539, 1, ScaleMode::Aspect), 920, 37, 920, 37},
        {"twice the size: first pixel", window(1918, 1078, 1, ScaleMode::Aspect), 1, 1, 0, 0},
        {"twice the size: last pixel", window(1918, 1078, 1, ScaleMode::Aspect), 1917, 1077, 958, 538},
        {"twice the size: the menu icon", window(1918, 1078, 1, ScaleMode::Aspect), 1840, 74, 920, 37},
        {"high density x2: the menu icon", window(959, 539, 2, ScaleMode::Aspect), 920, 37, 920, 37},
        {"high density x2: last pixel", window(959, 539, 2, ScaleMode::Aspect), 958, 538, 958, 538},
        {"high density x1.5: middle", window(640, 360, 1.5, ScaleMode::Aspect), 320, 180, 480, 270},
        {"integer, centred once: first pixel", window(1280, 800, 1, ScaleMode::Integer), 160, 130, 0, 0},
        {"integer, centred once: last pixel", window(1280, 800, 1, ScaleMode::Integer), 1118, 668, 958, 538},
        {"integer x2 on a high-density output", window(1280, 800, 2, ScaleMode::Integer), 161, 131, 1, 1},
        {"stretch doubles x only", window(1918, 539, 1, ScaleMode::Stretch), 1841, 37, 920, 37},
        {"full screen 1920x1080: the menu icon", window(1920, 1080, 1, ScaleMode::Aspect), 1842, 74, 920, 37},
    };
    expectCursor(cases);
}

// On a bar the cursor stops one pixel outside the picture: -1 on the left and
// top (the game then clamps it to 0 and gives no click from above the
// picture), the picture's size on the right and bottom.
TEST(CursorMapping, OnTheBarsStopsOnePixelOutsideThePicture)
{
    const CursorCase cases[] = {
        {"integer: left bar", window(1280, 800, 1, ScaleMode::Integer), 159, 130, -1, 0},
        {"integer: top-left corner", window(1280, 800, 1, ScaleMode::Integer), 10, 10, -1, -1},
        {"integer: right and bottom bars", window(1280, 800, 1, ScaleMode::Integer), 1119, 669, 959, 539},
        {"integer: far corner", window(1280, 800, 1, ScaleMode::Integer), 1279, 799, 959, 539},
        {"integer x2 high density: left bar", window(1280, 800, 2, ScaleMode::Integer), 159, 130, -1, 0},
        {"aspect, wide window: left bar", window(1918, 539, 1, ScaleMode::Aspect), 100, 37, -1, 37},
        {"aspect, wide window: right bar", window(1918, 539, 1, ScaleMode::Aspect), 1800, 37, 959, 37},
        {"aspect, tall window: top bar", window(1600, 1000, 1, ScaleMode::Aspect), 10, 20, 6, -1},
        {"aspect, tall window: bottom bar", window(1600, 1000, 1, ScaleMode::Aspect), 800, 990, 479, 539},
        {"high density x1.5: the bottom row is a bar", window(640, 360, 1.5, ScaleMode::Aspect), 639, 359, 958,
         539},
        {"minimised", window(0, 0, 1, ScaleMode::Aspect), 0, 0, -1, -1},
    };
    expectCursor(cases);
}

}  // namespace
