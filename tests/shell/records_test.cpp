#include <gtest/gtest.h>

#include "shell/records.h"
#include "world/state.h"

TEST(Records, ResetRestoresProgramStart)
{
    gameState.fadeAlpha = 7;
    resetAllRecords();
    EXPECT_EQ(gameState.fadeAlpha, 0);
}
