/*
 * Places the picture inside the window's output, maps the cursor back through that placement and
 * copies the picture scaled into it. The rectangle from viewRect links the steps: cursorInPicture
 * computes it afresh and hands it to outputToPicture, while stretchNearest takes one from its
 * caller. An empty rectangle means there is nothing to show, and the functions that receive one
 * test for it before dividing.
 */
#include "lib/view/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

ScaleMode scaleModeNamed(std::string_view name)
{
    if (name == "integer")
        return ScaleMode::Integer;
    if (name == "stretch")
        return ScaleMode::Stretch;
    return ScaleMode::Aspect;
}

ViewRect viewRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight, ScaleMode mode)
{
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return ViewRect{};
    if (mode == ScaleMode::Stretch)
        return ViewRect{0, 0, outputWidth, outputHeight};
    int width = 0, height = 0;
    // For a 959 x 539 picture in 1920 x 1080 both quotients are 2, giving 1918 x 1078. It is 0
    // when the output is smaller than the picture, which leads to the aspect branches.
    const int whole = std::min(outputWidth / pictureWidth, outputHeight / pictureHeight);
    if (mode == ScaleMode::Integer && whole >= 1) {
        width = pictureWidth * whole;
        height = pictureHeight * whole;
    } else if (int64_t{outputWidth} * pictureHeight <= int64_t{outputHeight} * pictureWidth) {
        // Cross products in 64 bits compare the proportions without rounding or overflow. With 959
        // x 539 in 1000 x 1000, 539000 <= 959000, so the width is 1000 and the height 539000 / 959
        // = 562.
        width = outputWidth;  // bars above and below
        height = static_cast<int>(int64_t{outputWidth} * pictureHeight / pictureWidth);
    } else {
        height = outputHeight;  // bars left and right
        width = static_cast<int>(int64_t{outputHeight} * pictureWidth / pictureHeight);
    }
    return ViewRect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

void outputToPicture(const ViewRect& view, int pictureWidth, int pictureHeight, double outputX, double outputY,
                     int& pictureX, int& pictureY)
{
    if (view.width <= 0 || view.height <= 0) {
        pictureX = pictureY = -1;
        return;
    }
    // Floor rather than a bare cast, which would round -0.5 to 0 and put a point on the bar inside
    // the picture.
    pictureX = static_cast<int>(std::floor((outputX - view.x) * pictureWidth / view.width));
    pictureY = static_cast<int>(std::floor((outputY - view.y) * pictureHeight / view.height));
}

PicturePoint cursorInPicture(const WindowGeometry& window, int pictureWidth, int pictureHeight, int windowX,
                             int windowY)
{
    const ViewRect view =
        viewRect(window.outputWidth, window.outputHeight, pictureWidth, pictureHeight, window.mode);
    if (view.width <= 0 || window.windowWidth <= 0 || window.windowHeight <= 0)
        return PicturePoint{-1, -1};
    // The centre of the cursor's window unit, in output pixels.
    const double outputX = (windowX + 0.5) * window.outputWidth / window.windowWidth;
    const double outputY = (windowY + 0.5) * window.outputHeight / window.windowHeight;
    PicturePoint point;
    outputToPicture(view, pictureWidth, pictureHeight, outputX, outputY, point.x, point.y);
    point.x = std::clamp(point.x, -1, pictureWidth);
    point.y = std::clamp(point.y, -1, pictureHeight);
    return point;
}

}  // namespace platform

namespace platform {

void stretchNearest(const uint32_t* source, int width, int height, uint32_t* target, int pitchPixels,
                    const ViewRect& view)
{
    if (view.width <= 0 || view.height <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<int> column(static_cast<size_t>(view.width));
    // The centre of target pixel x, (x + 0.5) * width / view.width, doubled to stay in integers.
    // Two source pixels over five give 0 0 1 1 1; the result stays below width.
    for (int x = 0; x < view.width; ++x)
        column[x] = static_cast<int>((int64_t{x} * 2 + 1) * width / (int64_t{view.width} * 2));
    // No row is -1, so the first pass always samples and sets previous before the copy can use it.
    int previousRow = -1;
    uint32_t* previous = nullptr;
    for (int y = 0; y < view.height; ++y) {
        const int row = static_cast<int>((int64_t{y} * 2 + 1) * height / (int64_t{view.height} * 2));
        // Nothing is clipped here: the rectangle must lie wholly inside the target.
        uint32_t* out = target + static_cast<size_t>(view.y + y) * pitchPixels + view.x;
        if (row == previousRow) {
            std::memcpy(out, previous, static_cast<size_t>(view.width) * 4);  // the same source row again
            continue;
        }
        const uint32_t* in = source + static_cast<size_t>(row) * width;
        for (int x = 0; x < view.width; ++x)
            out[x] = in[column[x]];
        previousRow = row;
        previous = out;
    }
}

}  // namespace platform
