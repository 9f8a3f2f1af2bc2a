/*
 * Checks what drawRoomFigures draws in rooms 0 to 3, without background or heroine. Both tests set
 * the shared gameState and go through figures(), which records a single call. The room decides
 * which figures are expected, in back to front order, and the banks must be at rest after each
 * test.
 */
#include <gtest/gtest.h>

#include "draw/draw_log.h"
#include "draw/room_figures.h"
#include "records/game_state.h"
#include "shell/records.h"

namespace {

class RoomFiguresDraw : public ::testing::Test {
protected:
    void SetUp() override { resetAllRecords(); }
    void TearDown() override { EXPECT_TRUE(banksAtRest()); }
    static std::vector<Drawn> figures()
    {
        // The lambda captures nothing, so it converts to the plain function pointer recordDraws
        // needs while still passing an argument.
        return recordDraws([] { drawRoomFigures(gameState); });
    }
};

TEST_F(RoomFiguresDraw, ObjectOfRoom0AndItsBreathingGlow)
{
    struct Case {
        int32_t pulse;
        Drawn glow;
    };
    Drawn small = quad("mapobjBank", 1, 1034, 310, 1113, 389, 180);
    Drawn large = quad("mapobjBank", 1, 1014, 290, 1133, 409, 180);
    small.destAlpha = large.destAlpha = true;
    // Pulse 0 draws the glow 20 further out on every side than pulse -40, around the same centre:
    // the left edge moves from 1034 to 1014 and the right from 1113 to 1133.
    const Case cases[] = {{-40, small}, {0, large}};
    gameState.room = 0;
    gameState.scrollX = 100.0f;
    gameState.glow.alpha = 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulse);
        gameState.glow.timer = c.pulse;
        const std::vector<Drawn> expected = {quad("mapobjBank", 0, 1050, 320, 1099, 380), c.glow};
        EXPECT_EQ(figures(), expected);
    }
}

TEST_F(RoomFiguresDraw, HauntedPicturesAndTheGhostOfRoom3)
{
    gameState.scrollX = 200.0f;
    gameState.apparitionA.alpha = 0;
    gameState.apparitionB.alpha = 150;
    gameState.ghost.y = -6.0f;
    // Each picture is a pair with the same corners: slot 10 opaque, then slot 11 over it at its
    // apparition's alpha. At alpha 0 the overlay is still drawn, so its row stays in the list.
    const std::vector<Drawn> pictures = {
        quad("mapobjBank", 10, 225, 238, 427, 506),
        quad("mapobjBank", 11, 225, 238, 427, 506, 0),
        quad("mapobjBank", 10, 800, 238, 1002, 506),
        quad("mapobjBank", 11, 800, 238, 1002, 506, 150),
    };
    std::vector<Drawn> withGhost = pictures;
    withGhost.push_back(quad("standBank", 5, 1537.5f, 181.5f, 1762.5f, 556.5f));
    struct Case {
        int32_t room;
        std::vector<Drawn> expected;
    };
    const Case cases[] = {{1, {}}, {2, pictures}, {3, withGhost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        gameState.room = c.room;
        EXPECT_EQ(figures(), c.expected);
    }
}

}  // namespace
