/*
 * Follows the title from entry to the start of a game by counting ticks: the black cover clears in
 * 26, input counts only in the wait that follows, and a press brings the cover back in 17 and
 * hands over to a fresh game. enterTitle has to run before the first tick, and loops over cases
 * call startFresh themselves because the fixture's SetUp runs once per test.
 */
#include <vector>

#include "frontend/frontend_fixture.h"
#include "frontend/title.h"
#include "input/input.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "settings/settings.h"

using TitleTest = FrontendTest;

// The cover's alpha in each frame, the title picture drawn under it.
static uint32_t coverOf(const std::vector<Drawn>& rows)
{
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0), quad("titleBank", 6, 0, 0, 959, 539));
    EXPECT_EQ(rows.at(1).bank, "blackBank");
    return rows.at(1).alpha;
}

TEST_F(TitleTest, FadesInWaitsAndFadesOutIntoANewGame)
{
    enterTitle();
    std::vector<uint32_t> fadeIn;
    for (int i = 0; i < 26; ++i)
        fadeIn.push_back(coverOf(tickDrawn()));
    std::vector<uint32_t> expectedIn;
    for (int alpha = 245; alpha >= 5; alpha -= 10)
        expectedIn.push_back(static_cast<uint32_t>(alpha));
    // From 5 a further step of 10 would go below zero, so the 26th tick shows 0.
    expectedIn.push_back(0);
    EXPECT_EQ(fadeIn, expectedIn);
    EXPECT_EQ(progressMarks.chapterMarks[0], 1);
    EXPECT_EQ(titlePhase, TitleWaiting);

    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(coverOf(tickDrawn()), 0u);
    // The press changes the phase; the cover moves from the next tick on.
    EXPECT_EQ(coverOf(tickDrawn({{DIK_RETURN}})), 0u);
    EXPECT_EQ(titleStartRequested, 1);
    std::vector<uint32_t> fadeOut;
    // Return stays held from the press on and must not disturb the fade; the limit of 40 ends the
    // loop if the scene never changes.
    while (currentScene == SceneTitle && fadeOut.size() < 40)
        fadeOut.push_back(coverOf(tickDrawn({{DIK_RETURN}})));
    // Sixteen steps of 15 reach 240, and the 17th reaches 255 in the same tick that changes the
    // scene.
    std::vector<uint32_t> expectedOut;
    for (int alpha = 15; alpha <= 240; alpha += 15)
        expectedOut.push_back(static_cast<uint32_t>(alpha));
    expectedOut.push_back(255);
    EXPECT_EQ(fadeOut, expectedOut);
    EXPECT_EQ(currentScene, SceneGame);
    EXPECT_EQ(sceneInitialised, 0);
    EXPECT_EQ(gameState.chapter, 1);
    EXPECT_EQ(gameState.fadeAlpha, 255);
    EXPECT_EQ(gameState.dialogueActive, 1);
}

TEST_F(TitleTest, EntryPlaysTheTitleMusicEachTime)
{
    enterTitle();
    EXPECT_EQ(tick(), std::vector<std::string>{"music 0"});
    EXPECT_EQ(tick(), std::vector<std::string>{});
    // Cleared so that the second entry has to set the mark again.
    progressMarks.chapterMarks[0] = 0;
    enterTitle();
    EXPECT_EQ(tick(), std::vector<std::string>{"music 0"});
    EXPECT_EQ(progressMarks.chapterMarks[0], 1);
}

TEST_F(TitleTest, EveryStartInputStartsTheGame)
{
    const Held starts[] = {{{DIK_RETURN}}, {{DIK_Z}}, {{DIK_ESCAPE}}, {{DIK_X}}, {{}, 3, 3, true}};
    for (const Held& start : starts) {
        startFresh();
        enterTitle();
        for (int i = 0; i < 26; ++i)
            tick();
        tick(start);
        EXPECT_EQ(titlePhase, TitleFadeOut);
        // Overwritten on each tick, so the comparison below sees the sounds of the 17th alone, the
        // tick of the scene change.
        std::vector<std::string> sounds;
        for (int i = 0; i < 17; ++i)
            sounds = tick();
        EXPECT_EQ(currentScene, SceneGame);
        EXPECT_EQ(sounds, std::vector<std::string>{"stopMusic"});
    }
}

TEST_F(TitleTest, InputCountsOnlyWhileWaiting)
{
    struct Case {
        int pressTick;  // ticks from the title's entry
        bool starts;
    };
    // The fade-in's 26th tick ends it; the 27th already reacts.
    const Case cases[] = {{1, false}, {13, false}, {26, false}, {27, true}};
    for (const Case& c : cases) {
        startFresh();
        enterTitle();
        for (int t = 1; t < c.pressTick; ++t)
            tick();
        tick({{DIK_RETURN}});
        tick({{DIK_RETURN}});  // still held: not a new press
        EXPECT_EQ(titleStartRequested, c.starts ? 1 : 0) << "press on tick " << c.pressTick;
    }
}

TEST_F(TitleTest, HeldKeyDoesNotStart)
{
    enterTitle();
    // 40 ticks run well past the fade-in's 26, so the key is down in the waiting phase without
    // having been pressed in it.
    for (int i = 0; i < 40; ++i)
        tick({{DIK_RETURN}});
    EXPECT_EQ(titlePhase, TitleWaiting);
    tick();
    tick({{DIK_Z}});
    EXPECT_EQ(titlePhase, TitleFadeOut);
}
