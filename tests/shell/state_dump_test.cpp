/*
 * Checks the JSON line that describes one tick and the hash that can be added to it. Values are
 * planted in the global records, dumped as text and read back through a JSON parser, so names,
 * nesting and number formatting are tested together. The frame hash is computed apart from the
 * line and inserted afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/channels.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "shell/state_dump.h"
#include "world/hotspots.h"

TEST(StateDump, RecordsAppearByNameWithTheirValues)
{
    resetAllRecords();
    gameState.scrollX = 123.456f;
    gameState.apparitionB.alpha = 150;
    gameState.catchIcons[2].alpha = 45;
    gameState.textRect.bottom = 555;
    playerState.body.x = 80.25f;
    playerState.facingLeft = 1;
    hotspotCount = 2;
    hotspots[1].xMax = 910.5f;
    soundRequestLog = {"music 0", "stopMusic"};
    const nlohmann::json state = nlohmann::json::parse(withFrameHash(stateDumpLine(17, 1), "00ff"));
    EXPECT_EQ(state["tick"], 17);
    EXPECT_EQ(state["presents"], 1);
    EXPECT_EQ(state["frameHash"], "00ff");
    // 123.456 has no exact binary form, so equality after parsing needs enough digits in the text
    // to give back the same float.
    EXPECT_EQ(state["game"]["scrollX"].get<float>(), 123.456f);  // every digit of the float
    EXPECT_EQ(state["game"]["apparitionB"]["alpha"], 150);
    EXPECT_EQ(state["game"]["catchIcons"][2]["alpha"], 45);
    EXPECT_EQ(state["game"]["textRect"]["bottom"], 555);
    EXPECT_EQ(state["player"]["body"]["x"].get<float>(), 80.25f);
    EXPECT_EQ(state["player"]["facingLeft"], 1);
    ASSERT_EQ(state["hotspots"].size(), 2u);  // only the rows in use
    EXPECT_EQ(state["hotspots"][1]["xMax"].get<float>(), 910.5f);
    EXPECT_EQ(state["sounds"], nlohmann::json::array({"music 0", "stopMusic"}));
    EXPECT_EQ(state["audioSettings"]["volume"], nlohmann::json::array({80, 80, 80}));
    // The key appears only when a hash is inserted, so a plain line must lack it.
    EXPECT_FALSE(nlohmann::json::parse(stateDumpLine(1, 0)).contains("frameHash"));
}

TEST(StateDump, FrameHashIsFnv1aOverTheBackBufferBytes)
{
    struct Case {
        std::vector<uint32_t> pixels;
        const char* hash;
    };
    // With no pixels no byte is mixed in, and the result is the starting value of 64-bit FNV-1a.
    // The third case begins with the second's pixel, so its hash carries on from that running
    // value.
    const Case cases[] = {{{}, "cbf29ce484222325"},
                          {{0x00000061u}, "ac804b820e4fe984"},
                          {{0x00000061u, 0xFF223344u}, "a1440e3fa98db44a"}};
    for (const Case& c : cases)
        EXPECT_EQ(frameHashOf(c.pixels), c.hash);
}
