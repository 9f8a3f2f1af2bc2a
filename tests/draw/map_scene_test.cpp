/*
 * Checks the frame drawMapScene produces: which layers appear, in what order, and with which
 * corners and alphas. The tests change gameState on top of the fixture's room 1 and heroine at x
 * 400, record a frame and compare either the whole list or the rows of interest. Order matters
 * throughout the full lists, since a later draw covers an earlier one. The constants and small
 * helpers below describe the layers that recur in the expected lists.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/draw_log.h"
#include "draw/map_fixture.h"
#include "draw/map_scene.h"
#include "frontend/menu.h"
#include "gfx/sprite.h"
#include "records/game_state.h"
#include "shell/records.h"
#include "world/hotspots.h"
#include "world/rooms.h"

namespace {

const Drawn room1Background = quad("gamemapBank", 1, 0, 0, 1959, 539);
// Holds only with the fixture's x 400 and no scroll: 400 minus and plus 112.5 gives the two sides.
// A test that scrolls can't use it.
const Drawn heroine = quad("girlwalkBank", 0, 287.5f, 187.5f, 512.5f, 562.5f);
const Drawn rightPortrait = quad("standBank", 2, 600, 0, 919, 539);
const Drawn dialogueBox = quad("dialogBank", 0, 0, 440, 959, 539, 220);
const Drawn typedText = Drawn{"text"};
// Portrait slots count from 0 and speakers from 1, so speaker 4 has slot 3. Name plates use the
// speaker number itself, because slot 0 of dialogBank is the box.
Drawn leftPortrait(int32_t speaker) { return quad("standBank", speaker - 1, 40, 0, 359, 539); }
Drawn namePlate(int32_t speaker) { return quad("dialogBank", speaker, 10, 465, 79, 509); }
Drawn screenFade(uint32_t alpha) { return quad("blackBank", 0, 0, 0, 959, 539, alpha); }

TEST_F(MapSceneDraw, FreePlayFrameInPainterOrder)
{
    // Only the second row is filled in, so a single marker is expected, and it must come before
    // the heroine to stay behind her.
    hotspotCount = 2;
    hotspots[1] = Hotspot{1, 0, 0, 1, 14, 0, 0};
    gameState.catchCount = 1;
    gameState.catchIcons[0].alpha = 200;
    gameState.menuIconHover = 1;
    gameState.fadeAlpha = 90;
    const std::vector<Drawn> expected = {
        room1Background,
        quad("mapobjBank", 14, 370, 160, 429, 219),
        heroine,
        quad("mapobjBank", 16, 8, 7, 107, 106, 200),
        quad("optionBank", 0, 897, 13, 941, 60),
        screenFade(90),
    };
    EXPECT_EQ(recordDraws(drawMapScene), expected);
}

TEST_F(MapSceneDraw, DialogueLayerFollowsTheSpeakerAndTheRow)
{
    struct Case {
        int32_t row;
        std::vector<Drawn> layer;  // everything between the background and the fade
    };
    // Row 3 has speaker 4, with portrait slot 3 and name plate slot 4. Rows 2 and 26 have a name
    // plate but no left portrait, and row 15 has neither. In the cases from row 27 on, the heroine
    // is in the frame as well.
    const Case cases[] = {
        {0, {leftPortrait(1), rightPortrait, dialogueBox, namePlate(1), typedText}},
        {3, {leftPortrait(4), rightPortrait, dialogueBox, namePlate(4), typedText}},
        {2, {rightPortrait, dialogueBox, namePlate(3), typedText}},
        {15, {rightPortrait, dialogueBox, typedText}},
        {26, {rightPortrait, dialogueBox, namePlate(3), typedText}},
        {27, {heroine, rightPortrait, dialogueBox, namePlate(3), typedText}},
        {28, {heroine, dialogueBox, typedText}},
        {30, {heroine, dialogueBox, typedText}},
        // Past the table's last row the heroine still shows, the box stays
        // empty and nothing is read beyond the table.
        {32, {heroine, dialogueBox}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gameState.dialogueActive = 1;
        gameState.scriptLine = c.row;
        gameState.typedChars = 4;
        // Drawing the text writes this rectangle, so it is cleared to keep one case from starting
        // with the result of the last.
        gameState.textRect = TextRect{};
        std::vector<Drawn> expected = {room1Background};
        expected.insert(expected.end(), c.layer.begin(), c.layer.end());
        expected.push_back(screenFade(0));
        EXPECT_EQ(recordDraws(drawMapScene), expected);
    }
}

// Gives the test framework the four edges as one list it can compare and print.
std::vector<int32_t> corners(const TextRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TEST_F(MapSceneDraw, DialogueTextIsTheTypedPart)
{
    struct Case {
        int32_t row;
        int32_t typedChars;
        std::u16string shown;
    };
    const Case cases[] = {{27, 5, u"I can"}, {30, 17, u"The Demo is over."}, {28, 0, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        gameState.dialogueActive = 1;
        gameState.scriptLine = c.row;
        gameState.typedChars = c.typedChars;
        gameState.textRect = TextRect{};
        // Reads the raw records instead of using recordDraws, because a Drawn row keeps neither
        // the text nor its rectangle, format and colour.
        std::vector<DrawRecord> log;
        drawLog = &log;
        drawMapScene();
        // Cleared before the assertions: a failing ASSERT returns at once and would leave drawLog
        // pointing at a dead vector.
        drawLog = nullptr;
        const auto text = std::find_if(log.begin(), log.end(), [](const DrawRecord& r) { return r.text; });
        ASSERT_NE(text, log.end());
        EXPECT_EQ(text->drawnText, c.shown);
        EXPECT_EQ(corners(text->rect), (std::vector<int32_t>{100, 495, 950, 555}));
        EXPECT_EQ(text->format, DT_WORDBREAK);
        EXPECT_EQ(text->colour, 0xFFFFFFFFu);
        // The rectangle was cleared above, so a match shows that the draw stored it back in
        // gameState.
        EXPECT_EQ(corners(gameState.textRect), corners(text->rect));
    }
}

TEST_F(MapSceneDraw, StruggleArrowsShowTheLitSide)
{
    struct Case {
        int32_t grabState;
        int32_t catchCount;
        int32_t blink;
        std::vector<Drawn> arrows;
    };
    const Drawn left = quad("mapobjBank", 12, 200, 140, 399, 239);
    const Drawn right = quad("mapobjBank", 13, 200, 140, 399, 239);
    Drawn leftDim = left, rightDim = right;
    leftDim.alpha = 125;
    rightDim.alpha = 125;
    // State 1 lights the left arrow and state 2 the right, while the other is drawn at alpha 125.
    // Blink values 0 and 1 show the pair and 2 hides it. Without a grab, or at the third catch,
    // there are no arrows.
    const Case cases[] = {
        {1, 0, 0, {left, rightDim}},
        {2, 2, 1, {leftDim, right}},
        {1, 0, 2, {}},
        {0, 0, 0, {}},
        {1, 3, 0, {}},
    };
    // The heroine at 400 less a scroll of 100 stands at screen x 300, the middle of the arrows'
    // 200 to 399.
    gameState.scrollX = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grabState << " " << c.catchCount << " " << c.blink);
        gameState.grabState = c.grabState;
        gameState.catchCount = c.catchCount;
        gameState.struggle.flag = c.blink;
        std::vector<Drawn> arrows;
        // The catch icons come from the same bank, so the arrows have to be picked out by slot;
        // the case with two catches would otherwise fail.
        for (const Drawn& row : rowsOf(recordDraws(drawMapScene), "mapobjBank"))
            if (row.slot == 12 || row.slot == 13)
                arrows.push_back(row);
        EXPECT_EQ(arrows, c.arrows);
    }
}

TEST_F(MapSceneDraw, ThirdCatchShowsThreeIconsOverTheHeroine)
{
    gameState.grabState = GrabByApparitionA;
    gameState.catchCount = CatchLimit;
    // Three different alphas tie each icon to its own entry. The icons stand 90 apart, at 8, 98
    // and 188, and overlap by a few columns. No struggle arrows are listed although a grab is set.
    const int32_t alphas[3] = {255, 128, 40};
    for (int i = 0; i < 3; ++i)
        gameState.catchIcons[i].alpha = alphas[i];
    const std::vector<Drawn> expected = {
        room1Background,
        heroine,
        quad("mapobjBank", 16, 8, 7, 107, 106, 255),
        quad("mapobjBank", 16, 98, 7, 197, 106, 128),
        quad("mapobjBank", 16, 188, 7, 287, 106, 40),
        quad("optionBank", 0, 897, 13, 941, 60, 75),
        screenFade(0),
    };
    EXPECT_EQ(recordDraws(drawMapScene), expected);
}

TEST_F(MapSceneDraw, MenuIconByHoverAndHiddenUnderDialogue)
{
    struct Case {
        uint8_t dialogueActive;
        int32_t hover;
        std::vector<Drawn> icon;
    };
    // Hover 0 gives a faint icon at alpha 75, 1 an opaque one and 2 none. Dialogue hides it
    // whatever the hover says.
    const Case cases[] = {
        {0, 0, {quad("optionBank", 0, 897, 13, 941, 60, 75)}},
        {0, 1, {quad("optionBank", 0, 897, 13, 941, 60, 255)}},
        {0, 2, {}},
        {1, 1, {}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.dialogueActive) << " " << c.hover);
        gameState.dialogueActive = c.dialogueActive;
        gameState.menuIconHover = c.hover;
        EXPECT_EQ(rowsOf(recordDraws(drawMapScene), "optionBank"), c.icon);
    }
}

TEST_F(MapSceneDraw, BackgroundFollowsTheRoomAndTheScroll)
{
    struct Case {
        int32_t room;
        float scrollX;
        Drawn background;
    };
    // The room is the slot and the left edge is minus the scroll. Rooms 1 and 3 span 1959, so a
    // scroll of 1000 ends at 959; room 0 spans 1439 and reaches the same edge at a scroll of 480.
    const Case cases[] = {
        {1, 1000.0f, quad("gamemapBank", 1, -1000, 0, 959, 539)},
        {3, 0.0f, quad("gamemapBank", 3, 0, 0, 1959, 539)},
        {0, 480.0f, quad("gamemapBank", 0, -480, 0, 959, 539)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        gameState.room = c.room;
        gameState.scrollX = c.scrollX;
        const std::vector<Drawn> rows = recordDraws(drawMapScene);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.background);
    }
}

// Values past the game's tables draw what is sound instead of reading past them.
TEST_F(MapSceneDraw, OutOfTableValuesReadNothingBeyondTheTables)
{
    gameState.room = RoomCount;
    EXPECT_TRUE(rowsOf(recordDraws(drawMapScene), "gamemapBank").empty());
    gameState.room = 1;
    // The whole bank is counted, so this also shows that no other picture from it slips in beside
    // the capped icons.
    gameState.catchCount = CatchLimit + 2;
    EXPECT_EQ(rowsOf(recordDraws(drawMapScene), "mapobjBank").size(), size_t{CatchLimit});
}

TEST_F(MapSceneDraw, BannerOnlyInRoom0WhileItIsShown)
{
    gameState.banner.x = 10.0f;
    gameState.banner.alpha = 100;
    gameState.banner.timer = 4;
    gameState.catchCount = 1;
    gameState.catchIcons[0].alpha = 255;
    struct Case {
        int32_t room;
        int32_t mapPhase;
        bool shown;
    };
    // Phases 3 and 4 show the banner, their neighbours 2 and 5 don't, and phase 3 in another room
    // doesn't either.
    const Case cases[] = {{0, 3, true}, {0, 4, true}, {0, 2, false}, {0, 5, false}, {1, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " " << c.mapPhase);
        gameState.room = c.room;
        gameState.mapPhase = c.mapPhase;
        const std::vector<Drawn> rows = recordDraws(drawMapScene);
        // One alpha drives both layers in opposite directions: the black one takes 100 and the
        // picture 255 - 100 = 155.
        const std::vector<Drawn> banner = {screenFade(100), quad("mapobjBank", 4, 10, 60, 859, 249, 155)};
        // The banner comes after the heroine and before the catch icons.
        const auto heroineAt = std::find(rows.begin(), rows.end(), heroine);
        ASSERT_NE(heroineAt, rows.end());
        // The distance counts the heroine herself, so more than 2 means two rows follow her. It
        // must be tested first, or std::equal could read past the end.
        const bool bannerNext = rows.end() - heroineAt > 2 && std::equal(banner.begin(), banner.end(), heroineAt + 1);
        EXPECT_EQ(bannerNext, c.shown);
    }
}

TEST_F(MapSceneDraw, MenuGoesOverTheIconsAndUnderTheMenuIconAndFade)
{
    gameState.catchCount = 1;
    gameState.catchIcons[0].alpha = 255;
    gameState.menuPage = MenuPageMain;
    menuScreen.screenAlpha = 120;
    const std::vector<Drawn> closed = recordDraws(drawMapScene);
    gameState.menuOpen = 1;
    // Recorded alone from the same state, so the expected frame follows whatever the menu itself
    // draws.
    const std::vector<Drawn> menu = recordDraws(drawGameMenu);
    ASSERT_FALSE(menu.empty());
    // The closed frame ends with the catch icon, the menu icon and the fade;
    // the menu goes in right after the icon.
    ASSERT_GE(closed.size(), 3u);
    ASSERT_EQ(closed.end()[-3], quad("mapobjBank", 16, 8, 7, 107, 106));
    std::vector<Drawn> expected(closed.begin(), closed.end() - 2);
    expected.insert(expected.end(), menu.begin(), menu.end());
    expected.insert(expected.end(), closed.end() - 2, closed.end());
    EXPECT_EQ(recordDraws(drawMapScene), expected);
}

TEST_F(MapSceneDraw, FullFadeIsTheLastDraw)
{
    // Dialogue and menu are both on, so every layer that could wrongly land above the fade has its
    // chance.
    gameState.fadeAlpha = 255;
    gameState.dialogueActive = 1;
    gameState.menuOpen = 1;
    const std::vector<Drawn> rows = recordDraws(drawMapScene);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), screenFade(255));
}

}  // namespace
