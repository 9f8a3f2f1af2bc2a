#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/channels.h"
#include "input/input.h"
#include "records/game_state.h"
#include "story/script.h"
#include "support/tick_driver.h"
#include "world/hotspots.h"

static std::u16string textOf(int row)
{
    return script[row].text;
}

TEST(Script, EveryRowHasItsLengthAndSpeaker)
{
    const int speakers[ScriptRows] = {1, 2, 3, 4, 2, 4, 2, 1, 4, 3, 2, 3, 4, 2, 1, 0,
                                      4, 3, 4, 0, 4, 4, 3, 0, 3, 0, 3, 3, 0, 0, 0};
    const int lengths[ScriptRows] = {38, 12, 20, 41, 31, 37, 19, 8, 6, 20, 13, 20, 29, 31, 8, 16,
                                     17, 30, 33, 14, 12, 37, 5, 21, 22, 14, 17, 18, 18, 41, 17};
    const char16_t* names[5] = {nullptr, u"Varezev", u"Zivi", u"Yomika", u"Durari"};
    for (int row = 0; row < ScriptRows; ++row) {
        const ScriptLine& line = script[row];
        EXPECT_EQ(line.index, row);
        EXPECT_EQ(line.speaker, speakers[row]) << "row " << row;
        EXPECT_EQ(scriptTextLength(row), lengths[row]) << "row " << row;
        EXPECT_EQ(line.reserved, 0);
        if (line.speaker == 0)
            EXPECT_EQ(line.speakerName, nullptr) << "row " << row;
        else
            EXPECT_EQ(std::u16string(line.speakerName), names[line.speaker]) << "row " << row;
        for (char16_t c : textOf(row))
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "row " << row << " is not plain ASCII";
    }
    EXPECT_EQ(textOf(27), u"I can't open it...");
    EXPECT_EQ(textOf(28), u"The left is right.");
    EXPECT_EQ(textOf(30), u"The Demo is over.");
    EXPECT_EQ(scriptTextLength(-1), 0);
    EXPECT_EQ(scriptTextLength(ScriptRows), 0);
}

// Waits on the opening's first line: a click while typing does nothing, a
// press on the tick of the last character does not count, a later one does.
TEST(Script, LineClosesOnlyAfterItIsComplete)
{
    startNewGame();
    holdTicks(26);
    ASSERT_EQ(gameState.mapPhase, MapPhasePlay);
    holdTicks(1, {}, {400, 300, true});
    EXPECT_EQ(gameState.typedChars, 1);
    holdTicks(1);
    pressKey(DIK_Z);
    EXPECT_EQ(gameState.scriptLine, 0);
    holdTicks(33);
    EXPECT_EQ(gameState.typedChars, 37);
    holdTicks(1, {DIK_Z});  // reveals the 38th character; the press is lost
    EXPECT_EQ(gameState.typedChars, 38);
    EXPECT_EQ(gameState.scriptLine, 0);
    holdTicks(1, {DIK_Z});  // still held: not a new press
    EXPECT_EQ(gameState.scriptLine, 0);
    holdTicks(1);
    holdTicks(1, {}, {400, 300, true});  // the opening also closes on a click
    EXPECT_EQ(gameState.scriptLine, 1);
    EXPECT_EQ(gameState.typedChars, 0);
}

TEST(Script, OpeningEndsWithMusicAndFreePlay)
{
    startNewGame();
    holdTicks(26);
    for (int row = 0; row < 26; ++row)
        confirmLine();
    ASSERT_EQ(gameState.scriptLine, 26);
    holdTicks(17);
    holdTicks(1, {DIK_RETURN});
    EXPECT_EQ(gameState.scriptLine, 27);
    EXPECT_EQ(gameState.dialogueActive, 0);
    EXPECT_EQ(soundRequestLog, std::vector<std::string>{"music 1"});
}

// The locked door: line 27 closes on confirm only, and shows again from its
// first character when she confirms once more at the same place.
TEST(Script, LockedDoorLineClosesOnConfirmOnly)
{
    startNewGame();
    playOpening();
    ASSERT_EQ(hotspots[1].active, 1);
    holdTicks(1, {DIK_Z});
    EXPECT_EQ(soundRequestLog, std::vector<std::string>{"effect 1"});
    EXPECT_EQ(gameState.dialogueActive, 1);
    EXPECT_EQ(gameState.scriptLine, 27);
    EXPECT_EQ(hotspots[1].active, 0);
    for (int shown = 0; shown < 2; ++shown) {
        holdTicks(18);
        EXPECT_EQ(gameState.typedChars, 18);
        holdTicks(1, {}, {400, 300, true});
        EXPECT_EQ(gameState.dialogueActive, 1);
        holdTicks(1, {DIK_Z});
        EXPECT_EQ(soundRequestLog, std::vector<std::string>{"effect 1"});
        EXPECT_EQ(gameState.dialogueActive, 0);
        EXPECT_EQ(gameState.typedChars, 0);
        holdTicks(1);
        EXPECT_EQ(hotspots[1].active, 1);  // she still stands there
        holdTicks(1, {DIK_Z});
        EXPECT_EQ(gameState.scriptLine, 27);
        EXPECT_EQ(gameState.typedChars, 0);
    }
}
