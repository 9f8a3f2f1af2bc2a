// A map frame in room 1, which has no figures, with the heroine at x 400:
// what is drawn comes from the map scene's own steps.
#pragma once

#include <gtest/gtest.h>

#include "draw/draw_log.h"
#include "records/game_state.h"
#include "shell/records.h"

class MapSceneDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetAllRecords();
        gameState.room = 1;
        playerState.body.x = 400.0f;
    }
    // Every translucent or mirrored draw has put its bank back.
    void TearDown() override { EXPECT_TRUE(banksAtRest()); }
};
