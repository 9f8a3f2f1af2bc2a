// F3's overlay text and the pixels it lights: the figures as they read, and
// every letter of them drawn inside the overlay's black box.
#include <gtest/gtest.h>

#include "platform/sdl/window_record.h"

namespace {

TEST(Overlay, FiguresReadAsTicksPerSecondAndMillisecondsAndEveryLetterLights)
{
    struct Case {
        double ticksPerSecond;
        double tickMilliseconds;
        const char* text;
    } cases[] = {{66.66, 0.349, "66.7 TPS 0.35 MS"}, {0, 0, "0.0 TPS 0.00 MS"}, {1234.5, 98.765, "1234.5 TPS 98.77 MS"}};
    for (const Case& c : cases) {
        const std::string text = platform::overlayText(c.ticksPerSecond, c.tickMilliseconds);
        EXPECT_EQ(text, c.text);
        SDL_Rect box;
        std::vector<SDL_Rect> lit;
        platform::overlayRects(text, box, lit);
        std::vector<int> litPerLetter(text.size(), 0);
        for (const SDL_Rect& pixel : lit) {
            EXPECT_TRUE(pixel.x >= box.x && pixel.y >= box.y && pixel.x + pixel.w <= box.x + box.w &&
                        pixel.y + pixel.h <= box.y + box.h)
                << text;
            ++litPerLetter[static_cast<size_t>((pixel.x - box.x) / (box.w / int(text.size())))];
        }
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(litPerLetter[i] > 0, text[i] != ' ') << text << " letter " << i;
    }
}

}  // namespace
