/*
 * Checks which layers drawGameOver puts down, and in what order, for a set of GameOverScreen
 * states. Each case sets the popup id and the screen record on freshly reset records and compares
 * the complete list of draws, so an extra, missing or reordered layer fails.
 */
#include <gtest/gtest.h>

#include "draw/draw_log.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "story/game_over.h"

namespace {

Drawn fullScreen(const char* bank, int32_t slot, uint32_t alpha)
{
    return quad(bank, slot, 0, 0, 959, 539, alpha);
}

TEST(GameOverDraw, EachStageShowsItsLayers)
{
    const Drawn picture = fullScreen("cgBank", 2, 255);
    const Drawn retryDim = quad("mapobjBank", 17, 50, 40, 179, 99, 75);
    const Drawn titleDim = quad("mapobjBank", 18, 50, 125, 179, 184, 75);
    struct Case {
        const char* name;
        int32_t popupId;
        GameOverScreen screen;
        std::vector<Drawn> expected;
    };
    // The first number of each screen returns as the alpha of the last black layer, for instance
    // 140 or 60. The ninth number of the inner list is the alpha of the black layer right over the
    // picture: 0, 70, then 135. A selected button is drawn dim first and then again at full alpha
    // on top.
    const Case cases[] = {
        {"fading in", 1, {140, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 2},
         {picture, fullScreen("blackBank", 0, 0), quad("mapobjBank", 0, 50, 60, 899, 249, 0),
          fullScreen("blackBank", 0, 140)}},
        {"caption coming in", 1, {0, 2, {0, 0, 0, 0, 140, 0, 0, 0, 70, 3}, 0, 2},
         {picture, fullScreen("blackBank", 0, 70), quad("mapobjBank", 3, 50, 60, 899, 249, 140),
          fullScreen("blackBank", 0, 0)}},
        {"retry selected", 1, {0, 2, {0, 0, 0, 0, 255, 0, 0, 1, 135, 3}, 1, 2},
         {picture, fullScreen("blackBank", 0, 135), retryDim, quad("mapobjBank", 17, 50, 40, 179, 99), titleDim,
          fullScreen("blackBank", 0, 0)}},
        {"title selected, fading out", 1, {60, 3, {0, 0, 0, 0, 255, 0, 0, 1, 135, 3}, 2, 2},
         {picture, fullScreen("blackBank", 0, 135), retryDim, titleDim, quad("mapobjBank", 18, 50, 125, 179, 184),
          fullScreen("blackBank", 0, 60)}},
        {"closed", 0, {255, 0, {}, 0, 2}, {fullScreen("blackBank", 0, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset must come before the assignments, which it would otherwise wipe, and it keeps
        // one case from leaking into the next.
        resetAllRecords();
        gameState.popupId = c.popupId;
        gameOverScreen = c.screen;
        EXPECT_EQ(recordDraws(drawGameOver), c.expected);
        EXPECT_TRUE(banksAtRest());
    }
}

}  // namespace
