/*
 * Runs the game-over screen as a chain of stages, one step per call of updateGameOver. Stage 0
 * lowers screenAlpha, 1 waits for a press, 2 brings in the caption and then the choice, and 3
 * raises screenAlpha and asks for the title scene. The state lives in gameOverScreen, and
 * resetGameOver must run before each new showing.
 */
#include "story/game_over.h"

#include "audio/channels.h"
#include "input/input.h"
#include "records/scene_request.h"
#include "world/resets.h"

GameOverScreen gameOverScreen;

void resetGameOver(GameOverScreen& screen)
{
    screen.screenAlpha = 255;
    screen.stage = 0;
    screen.caption = Actor{};
    screen.selection = 0;
    screen.cgPicture = 0;
}

static bool cursorOnEntry(int32_t entry)
{
    return hitRect(50.0f, 40.0f + 85.0f * static_cast<float>(entry - 1), 130.0f, 60.0f);
}

// Down or the cursor on the second entry wins over up or the first, as it is tested later.
static void chooseEntry()
{
    GameOverScreen& s = gameOverScreen;
    const bool onRetry = cursorOnEntry(1);
    const bool onTitle = cursorOnEntry(2);
    if (onRetry || actionFlags.upPressed)
        s.selection = 1;
    bool retried = false;
    if (onTitle || actionFlags.downPressed) {
        s.selection = 2;
    } else if (s.selection == 1 && actionFlags.confirmPressed) {
        retryChapter();
        retried = true;
    }
    // The retried flag keeps a confirm and a click on the same tick from calling retryChapter
    // twice.
    if (!retried && onRetry && inputState.leftClick)
        retryChapter();
    if ((s.selection == 2 && actionFlags.confirmPressed) || (onTitle && inputState.leftClick)) {
        s.stage = 3;
        playEffect(1);
    }
}

// The caption comes in while the picture darkens; only then does a press
// bring up the two entries.
static void showCaption()
{
    Actor& caption = gameOverScreen.caption;
    // From 0, mode takes 27 ticks to reach 135, and the return leaves presses unread until then.
    if (caption.mode < 135) {
        caption.mode += 5;
        caption.alpha = caption.alpha + 10 > 255 ? 255 : caption.alpha + 10;
        return;
    }
    caption.mode = 135;
    // The press that sets timer to 1 is not also taken as a choice; chooseEntry first runs on the
    // next tick.
    if (caption.timer == 0) {
        if (actionFlags.confirmPressed || actionFlags.cancelPressed) {
            caption.timer = 1;
            gameOverScreen.selection = 1;
            playEffect(1);
        }
    } else if (caption.timer == 1) {
        chooseEntry();
    }
}

void updateGameOver()
{
    GameOverScreen& s = gameOverScreen;
    switch (s.stage) {
    case 0:
        s.screenAlpha -= 10;
        if (s.screenAlpha <= 0) {
            s.screenAlpha = 0;
            s.stage = 1;
        }
        break;
    case 1:
        if (actionFlags.confirmPressed || actionFlags.cancelPressed) {
            s.caption.flag = gameState.popupId + 2;
            s.stage = 2;
            playEffect(1);
        }
        break;
    case 2: showCaption(); break;
    case 3:
        s.screenAlpha += 15;
        if (s.screenAlpha >= 255) {
            s.screenAlpha = 255;
            requestScene(SceneTitle);
        }
        break;
    default: break;
    }
}
