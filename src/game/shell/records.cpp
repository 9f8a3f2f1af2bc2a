/*
 * Writes starting values into the global records of the subsystems, releasing or dropping what
 * they hold where assignment alone is not enough. resetAllRecords sets the plain records itself
 * and leaves the picture banks and sound slots to two helpers.
 */
#include "shell/records.h"

#include "audio/channels.h"
#include "audio/sound.h"
#include "frontend/boot.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "frontend/title.h"
#include "gfx/blend.h"
#include "gfx/device.h"
#include "gfx/frame_memory.h"
#include "gfx/image_pack.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "records/scene_request.h"
#include "settings/settings.h"
#include "story/game_over.h"
#include "world/hotspots.h"

static void resetBanks()
{
    // The rows point at banks kept elsewhere, so this empties the banks and leaves the table
    // unchanged.
    for (const BankRow& row : bankTable)
        *row.bank = SpriteBank{};
    dropLoadingAhead();
    clearTextureStore();
    imageBudget = ImageBudget{};
}

static void resetSound()
{
    for (SoundSlot& slot : soundSlots) {
        // The slot has the pointer that the release needs, so the buffer must go before the slot
        // is cleared.
        if (slot.buffer != nullptr)
            platform::releaseSoundBuffer(slot.buffer);
        slot = SoundSlot{};
    }
    soundFileName[0] = '\0';
    audioSettings = AudioSettings{};
    soundRequestLog.clear();
}

void resetAllRecords()
{
    currentScene = SceneBoot;
    sceneInitialised = 0;
    requestedScene = NoSceneRequest;
    inputState = InputState{};
    actionFlags = ActionFlags{};
    // gfxDevice is not replaced whole: just these three fields change, and the rest of it keeps
    // its values.
    gfxDevice.sceneOpen = false;
    gfxDevice.destBlend = BlendInvSrcAlpha;
    gfxDevice.presentCount = 0;
    blendPath = fastestBlendPath();
    resetBanks();
    forgetGlyphFile();
    frameMemory = FrameMemory{};
    resetSound();
    progressMarks = ProgressMarks{};
    settingsWriteState = SettingsWriteState{};
    bootPhase = BootFirstTick;
    logoAlpha = 0;
    titleAlpha = 0;
    titlePhase = 0;
    titleStartRequested = 0;
    optionsScreen = OptionsScreen{};
    menuScreen = MenuScreen{};
    gameState = GameState{};
    playerState = PlayerState{};
    for (Hotspot& row : hotspots)
        row = Hotspot{};
    hotspotCount = 0;
    gameOverScreen = GameOverScreen{};
    platform::seedRandom(1);  // the generator's state at program start
}
