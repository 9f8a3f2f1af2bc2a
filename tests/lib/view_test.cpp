/*
 * Checks how a picture is fitted into an output of another size, in 959 by 539 for the fitting and
 * cursor cases. The rectangle the fitting gives is also what the cursor mapping inverts, so
 * rounding in one shows in the other. The pixel stretch is checked apart, on a hand-made 2 by 2
 * picture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/view/view.h"

namespace {

using platform::ScaleMode;
using platform::ViewRect;

bool same(const ViewRect& a, const ViewRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(WindowView, PictureKeepsItsAspectWithBarsOrFillsAsAsked)
{
    struct Case {
        int outputWidth, outputHeight;
        ScaleMode mode;
        ViewRect view;
    };
    // Sizes and offsets round down: at 1600 by 1000 the width limits, the height is 539 * 1600 /
    // 959 = 899.3, so 899, and the bar above is (1000 - 899) / 2 = 50.
    const Case cases[] = {
        {959, 539, ScaleMode::Aspect, {0, 0, 959, 539}},
        {1600, 1000, ScaleMode::Aspect, {0, 50, 1600, 899}},    // bars above and below
        {1918, 539, ScaleMode::Aspect, {479, 0, 959, 539}},     // bars left and right
        {1920, 1080, ScaleMode::Integer, {1, 1, 1918, 1078}},
        {900, 500, ScaleMode::Integer, {5, 0, 889, 500}},       // not even once: kept aspect
        {1600, 1000, ScaleMode::Stretch, {0, 0, 1600, 1000}},
        {0, 0, ScaleMode::Aspect, {0, 0, 0, 0}},                // minimised
    };
    for (const Case& c : cases) {
        const ViewRect view = platform::viewRect(c.outputWidth, c.outputHeight, 959, 539, c.mode);
        EXPECT_TRUE(same(view, c.view)) << c.outputWidth << "x" << c.outputHeight << " gives " << view.x << ","
                                        << view.y << " " << view.width << "x" << view.height;
    }
    EXPECT_EQ(platform::scaleModeNamed("integer"), ScaleMode::Integer);
    EXPECT_EQ(platform::scaleModeNamed("bogus"), ScaleMode::Aspect);
}

TEST(WindowView, CursorMapsThroughTheScalingOntoThePicture)
{
    const ViewRect letterboxed = platform::viewRect(1600, 1000, 959, 539, ScaleMode::Aspect);
    struct Case {
        double x, y;
        int pictureX, pictureY;
    };
    // The last case needs rounding down, not towards zero: (20.5 - 50) * 539 / 899 = -17.7 must
    // give -18.
    const Case cases[] = {
        {0.5, 50.5, 0, 0},          // the picture's first pixel
        {1599.5, 948.5, 958, 538},  // its last
        {800.5, 500.5, 479, 270},   // the middle
        {10.5, 20.5, 6, -18},       // on the top bar: above the picture
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        platform::outputToPicture(letterboxed, 959, 539, c.x, c.y, x, y);
        EXPECT_EQ(x, c.pictureX) << c.x;
        EXPECT_EQ(y, c.pictureY) << c.y;
    }
}

TEST(WindowView, NearestStretchRepeatsPixelsIntoTheViewOnly)
{
    const std::vector<uint32_t> picture = {1, 2, 3, 4};  // 2 by 2
    std::vector<uint32_t> target(6 * 5, 0);
    // The 6 is the target's row length in pixels, wider than the view, so row 0 and columns 0 and
    // 5 must stay 0.
    platform::stretchNearest(picture.data(), 2, 2, target.data(), 6, ViewRect{1, 1, 4, 4});
    const std::vector<uint32_t> expected = {
        0, 0, 0, 0, 0, 0,  //
        0, 1, 1, 2, 2, 0,  //
        0, 1, 1, 2, 2, 0,  //
        0, 3, 3, 4, 4, 0,  //
        0, 3, 3, 4, 4, 0,  //
    };
    EXPECT_EQ(target, expected);
}

}  // namespace
