// The front end's fixture: every record fresh, its pictures loaded, an empty
// save folder; ticks run by the tests' tick driver (support/tick_driver.h),
// draws read from the draw log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "draw/draw_log.h"
#include "support/tick_driver.h"

class FrontendTest : public ::testing::Test {
public:
    void SetUp() override { startFresh(); }
    void TearDown() override;
    // Every record at its program-start value, the front end's pictures
    // loaded, an empty save folder.
    void startFresh();

    // One tick with that input; returns the sound requests it made.
    std::vector<std::string> tick(const Held& held = {});
    // One tick with that input; returns its draws.
    std::vector<Drawn> tickDrawn(const Held& held = {});
    // A key pressed for one tick and released on the next.
    void press(int key);

    // The title just entered, as the load sequence leaves it.
    void enterTitle();
    // A new game in chapter 1 with the menu just opened on a page, the way
    // the map opens it.
    void openMenu(int32_t page);
    // The same, with the menu's fade-in over.
    void openActiveMenu(int32_t page);

    std::filesystem::path settingsFile() const;
    std::filesystem::path saveDir;
};

// The alpha of every row of one bank and slot.
std::vector<uint32_t> alphasOf(const std::vector<Drawn>& rows, const std::string& bank, int32_t slot);
