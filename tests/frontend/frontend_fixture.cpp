/*
 * Puts the front end's global records into a known state for each test and drives them one tick at
 * a time. startFresh builds a temporary save folder and fills the picture banks, TearDown removes
 * the folder again, and tick and tickDrawn run the same tick driver but hand back its sounds or
 * its draws. The menu and title helpers build on these, so they need startFresh to have run first.
 */
#include "frontend/frontend_fixture.h"

#include <unistd.h>

#include "audio/channels.h"
#include "frontend/boot.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "gfx/sprite.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "records/game_state.h"
#include "settings/settings.h"
#include "shell/records.h"
#include "shell/scene.h"
#include "world/resets.h"

// Every picture the front end draws gets a one-pixel texture, so draws from
// the banks are real draws whatever the data folder holds.
static void fillBank(SpriteBank& bank, std::initializer_list<int32_t> slots)
{
    for (int32_t slot : slots) {
        Texture texture;
        texture.width = 1;
        texture.height = 1;
        texture.pixels = {0xFFFFFFFF};
        bank.textures[slot] = storeTexture(std::move(texture));
    }
}


void FrontendTest::startFresh()
{
    resetAllRecords();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and the hash of the test's name keep tests that run side by side out of each
    // other's folders; a second startFresh within one test gets the same folder, emptied first.
    saveDir = std::filesystem::temp_directory_path() /
              ("gloamhall-frontend-" + std::to_string(getpid()) + "-" + std::to_string(std::hash<std::string>{}(name)));
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir / "data");
    // An empty data folder: the packs load nothing, the banks keep the
    // pictures filled here.
    platform::setDirectoryOptions((saveDir / "data").string(), saveDir.string());
    fillBank(logoBank, {0});
    fillBank(loadBank, {0});
    fillBank(blackBank, {0});
    fillBank(titleBank, {6});
    fillBank(optionBank, {0, 1, 2, 3, 4, 5});
    fillBank(mapobjBank, {17, 18, 22});
}

void FrontendTest::TearDown()
{
    platform::setDirectoryOptions("", "");
    std::filesystem::remove_all(saveDir);
}

std::vector<std::string> FrontendTest::tick(const Held& held) { return runTick(held); }

// recordDraws takes a plain function: the tick's input waits here for it.
static Held heldThisTick;

std::vector<Drawn> FrontendTest::tickDrawn(const Held& held)
{
    heldThisTick = held;
    return recordDraws([] { runTick(heldThisTick); });
}

void FrontendTest::press(int key)
{
    // The release tick matters: without it the next press of the same key would count as still
    // held.
    tick({{key}});
    tick();
}

void FrontendTest::enterTitle()
{
    finishLoading();
    takeSceneRequest();
}

void FrontendTest::openMenu(int32_t page)
{
    currentScene = SceneGame;
    sceneInitialised = 0;
    newGame(gameState);
    gameState.chapter = 1;
    gameState.menuOpen = 1;
    gameState.menuPage = page;
    menuScreen = MenuScreen{};
    if (page == MenuPageOptions)
        openOptions();
}

void FrontendTest::openActiveMenu(int32_t page)
{
    openMenu(page);
    // The overlay climbs by 10 a tick and stops at 135, so 13 ticks reach 130 and the 14th ends
    // the fade-in.
    for (int i = 0; i < 14; ++i)
        tick();
}

std::filesystem::path FrontendTest::settingsFile() const
{
    return platform::saveFilePath(SettingsPath);
}

std::vector<uint32_t> alphasOf(const std::vector<Drawn>& rows, const std::string& bank, int32_t slot)
{
    std::vector<uint32_t> alphas;
    for (const Drawn& row : rowsOf(rows, bank))
        if (row.slot == slot)
            alphas.push_back(row.alpha);
    return alphas;
}
