#include "frontend/boot.h"


#include "gfx/device.h"
#include "gfx/image_pack.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "input/input.h"
#include "platform/platform.h"
#include "records/scene_request.h"
#include "settings/settings.h"

int32_t bootPhase = BootFirstTick;
int32_t logoAlpha = 0;

static void startBoot()
{
    loadBankPack(logoBank);
    startLoadingAhead();  // decodes while the logo shows; the loading tick takes the pictures
    readSettings();
    progressMarks.eventMarks[0] = 1;
    bootPhase = BootLogoIn;
}

static void stepLogoIn()
{
    setQuadCentred(logoBank, 480, 270, 340, 120);
    drawAtAlpha(logoBank, 0, logoAlpha);
    if (logoAlpha >= 255)
        bootPhase = BootLogoOut;
    else
        logoAlpha += 3;
    // A click skips the rest of the fade-in, from the alpha reached so far.
    if (inputState.leftClick)
        bootPhase = BootLogoOut;
}

static void stepLogoOut()
{
    drawAtAlpha(logoBank, 0, logoAlpha);  // at the place the fade-in set
    if (logoAlpha > 0) {
        logoAlpha -= 5;
        if (logoAlpha > 0)
            return;
    }
    logoAlpha = 0;
    bootPhase = BootLoading;
}

void drawLoadingFrame()
{
    beginFrame();
    setQuadFullScreen(loadBank);
    drawQuad(loadBank, 0);
    endFrame();
}

void loadAllPacks()
{
    for (const BankRow& row : loadSequenceBanks()) {
        // A close of the window is acted on between pictures, not after the load.
        if (platform::closeRequested())
            return;
        loadSequencePack(row);
        drawLoadingFrame();
    }
    dropLoadingAhead();
    finishLoading();
}

void finishLoading()
{
    requestScene(SceneTitle);
    platform::seedRandom(platform::tickCount());
}

// The loading tick presents one black frame of its own and then lets the
// load sequence present its eleven complete frames after it, so frames never
// nest: black, the loading picture once per pack, then the title.
void runBootScene()
{
    if (bootPhase == BootFirstTick)
        startBoot();
    const int32_t phase = bootPhase;
    beginFrame();
    if (phase == BootLogoIn)
        stepLogoIn();
    else if (phase == BootLogoOut)
        stepLogoOut();
    endFrame();
    if (phase == BootLoading)
        loadAllPacks();
}
