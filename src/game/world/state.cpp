/*
 * Defines the two records that the game's code shares.
 */
#include "world/state.h"

GameState gameState;
PlayerState playerState;
