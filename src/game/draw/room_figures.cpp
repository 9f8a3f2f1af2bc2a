// What stands in the rooms behind the heroine: the object of room 0 with its
// glow, the two pictures of rooms 2 and 3 with their apparitions, the ghost.
#include "draw/room_figures.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "records/game_state.h"

constexpr int32_t ObjectPicture = 0;
constexpr int32_t FramePicture = 10;
constexpr int32_t ApparitionPicture = 11;
constexpr int32_t GhostPicture = 5;

// The glow breathes with its pulse (0 down to -40) and adds its light to what
// lies below.
static void drawGlow(const GameState& game, float roomX)
{
    const float size = static_cast<float>(game.glow.timer + 120);
    setQuadAlpha(mapobjBank, game.glow.alpha);
    setQuadCentred(mapobjBank, roomX - game.scrollX, 350.0f, size, size);
    drawQuadDestAlpha();
    setQuadAlpha(mapobjBank, 255);
}

// A picture on the wall with its apparition over it at the apparition's alpha.
static void drawHauntedFrame(const GameState& game, float roomX, const Actor& apparition)
{
    setQuadRect(mapobjBank, roomX - game.scrollX, 238.0f, 203.0f, 269.0f);
    drawQuad(mapobjBank, FramePicture);
    drawAtAlpha(mapobjBank, ApparitionPicture, apparition.alpha);
}

void drawRoomFigures(const GameState& game)
{
    if (game.room == 0) {
        setQuadRect(mapobjBank, 1150.0f - game.scrollX, 320.0f, 50.0f, 61.0f);
        drawQuad(mapobjBank, ObjectPicture);
        drawGlow(game, 1174.0f);
    }
    if (game.room == 2 || game.room == 3) {
        drawHauntedFrame(game, 425.0f, game.apparitionA);
        drawHauntedFrame(game, 1000.0f, game.apparitionB);
    }
    if (game.room == 3) {
        setQuadCentred(standBank, 1850.0f - game.scrollX, 375.0f + game.ghost.y, 225.0f, 375.0f);
        drawQuad(standBank, GhostPicture);
    }
}
