// The game-over screen: the event picture darkening under the caption, the two
// entries with the selected one bright, and the black cover over everything.
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "story/game_over.h"

constexpr int32_t RetryEntryPicture = 17;
constexpr int32_t EntryDimAlpha = 75;

static void drawEntries(const GameOverScreen& screen)
{
    for (int32_t i = 0; i < 2; ++i) {
        setQuadRect(mapobjBank, 50.0f, 40.0f + 85.0f * static_cast<float>(i), 130.0f, 60.0f);
        drawAtAlpha(mapobjBank, RetryEntryPicture + i, EntryDimAlpha);
        if (screen.selection == i + 1)
            drawQuad(mapobjBank, RetryEntryPicture + i);
    }
}

void drawGameOver()
{
    const GameOverScreen& screen = gameOverScreen;
    const Actor& caption = screen.caption;
    if (gameState.popupId > 0) {
        setQuadFullScreen(cgBank);
        drawQuad(cgBank, screen.cgPicture);
        drawFullScreenAtAlpha(blackBank, 0, caption.mode);
        if (caption.timer == 0) {
            setQuadRect(mapobjBank, 50.0f, 60.0f, 850.0f, 190.0f);
            drawAtAlpha(mapobjBank, caption.flag, caption.alpha);
        }
        if (caption.timer == 1)
            drawEntries(screen);
    }
    drawFullScreenAtAlpha(blackBank, 0, screen.screenAlpha);
}
