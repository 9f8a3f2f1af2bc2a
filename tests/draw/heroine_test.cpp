/*
 * Checks the heroine and the hotspot markers on their own, without the rest of the map scene. The
 * fixture puts her at x 500 with a scroll of 100, so both tests expect their pictures around
 * screen x 400. Each test ends by checking that the banks are back at rest.
 */
#include <gtest/gtest.h>

#include "draw/draw_log.h"
#include "draw/heroine.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "world/hotspots.h"

namespace {

class HeroineDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        playerState.body.x = 500.0f;
        gameState.scrollX = 100.0f;
    }
    void TearDown() override { EXPECT_TRUE(banksAtRest()); }
};

TEST_F(HeroineDraw, MirroredOnlyWhenFacingLeft)
{
    struct Case {
        uint8_t facingLeft;
        bool mirrored;
    };
    // The value 2 shows that only exactly 1 mirrors her, and a 0 after the mirrored draw shows
    // that no mirroring is left behind.
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {0, false}};
    playerState.picture = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.facingLeft));
        playerState.facingLeft = c.facingLeft;
        Drawn expected = quad("girlwalkBank", 7, 287.5f, 187.5f, 512.5f, 562.5f);
        expected.mirrored = c.mirrored;
        EXPECT_EQ(recordDraws([] { drawHeroine(playerState); }), std::vector<Drawn>{expected});
    }
}

TEST_F(HeroineDraw, MarkersOfActiveRowsInTableOrderOverHerHead)
{
    const Hotspot rows[] = {
        {1, 0, 0, 0, 2, 0, 0},   // active with a marker
        {1, 0, 1, 0, 0, 0, 0},   // active, no marker
        {0, 0, 2, 0, 14, 0, 0},  // not active
        {2, 0, 3, 0, 14, 0, 0},  // only exactly 1 counts as active
        {1, 0, 4, 0, 15, 0, 0},  // active, drawn last, on top
        {1, 0, 5, 0, 2, 0, 0},   // past hotspotCount
    };
    std::copy(std::begin(rows), std::end(rows), hotspots);
    hotspotCount = 5;
    // Only rows 0 and 4 qualify. Both markers share the same corners, so their order decides which
    // one is seen.
    const std::vector<Drawn> expected = {
        quad("mapobjBank", 2, 370, 160, 429, 219),
        quad("mapobjBank", 15, 370, 160, 429, 219),
    };
    EXPECT_EQ(recordDraws([] { drawHotspotMarkers(hotspots); }), expected);
}

}  // namespace
