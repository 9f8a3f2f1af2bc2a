// The whole front-end course through the real binary: boot, title, the
// opening, the menu and its options, back to the title and into a second
// game; then a second run that starts from the saved volumes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"

using nlohmann::json;

namespace {

// An input script that knows the tick number of each line it adds.
struct Script {
    std::string text;
    uint64_t ticks = 0;

    // Adds a line held for count ticks; returns the tick it starts on.
    uint64_t hold(int count, const std::string& tokens = "")
    {
        text += std::to_string(count);
        if (!tokens.empty())
            text.append(" ").append(tokens);
        text += '\n';
        ticks += static_cast<uint64_t>(count);
        return ticks - static_cast<uint64_t>(count) + 1;
    }
};

const json& at(const ScenarioRun& run, uint64_t tick) { return run.states.at(tick - 1); }

std::vector<std::string> soundsAt(const ScenarioRun& run, uint64_t tick)
{
    return at(run, tick)["sounds"].get<std::vector<std::string>>();
}

// The first tick from `from` on at which the check holds, 0 when none does.
template <typename Check>
uint64_t firstTick(const ScenarioRun& run, uint64_t from, Check check)
{
    for (uint64_t tick = from; tick <= run.states.size(); ++tick)
        if (check(at(run, tick)))
            return tick;
    return 0;
}

// A data folder with an empty pic/: every pack warns and loads nothing, the
// sounds are missing and are only requested. The course needs no picture.
std::vector<std::string> bareData()
{
    const std::string dir = freshDirectory();
    std::filesystem::create_directories(dir + "/pic");
    return {"--data", dir};
}

}  // namespace

TEST(Course, FromStartThroughMenuAndOptionsIntoASecondGame)
{
    Script script;
    script.hold(150);  // logo in and out, loading, most of the title's fade-in
    const uint64_t lostKey = script.hold(1, "RETURN");
    script.hold(20);
    const uint64_t start = script.hold(1, "RETURN");
    script.hold(20);
    const uint64_t opening = script.ticks + 1;
    for (int line = 0; line < 400; ++line) {  // a click on every other tick reads the opening
        script.hold(1, "@400,300 LMB");
        script.hold(1);
    }
    const uint64_t menuKey = script.hold(1, "ESCAPE");
    for (int i = 0; i < 7; ++i) {  // Escape during the fade-in is ignored
        script.hold(1);
        script.hold(1, "ESCAPE");
    }
    script.hold(1);
    const uint64_t closeKey = script.hold(1, "ESCAPE");
    const uint64_t icon = script.hold(1, "@920,37 LMB");
    script.hold(14);
    script.hold(1, "@599,163 LMB");  // the music knob at volume 80
    script.hold(5, "@679,400 LMB");
    script.hold(1, "@679,400");
    script.hold(1, "@599,263 LMB");  // the effect knob
    script.hold(3, "@200,263 LMB");
    const uint64_t effectRelease = script.hold(1, "@200,263");
    script.hold(1, "@599,363 LMB");  // the voice knob
    script.hold(2, "@680,363 LMB");
    const uint64_t voiceRelease = script.hold(1, "@680,363");
    const uint64_t closeIcon = script.hold(1, "@900,475 LMB");
    script.hold(1);
    script.hold(1, "ESCAPE");
    script.hold(14);
    script.hold(1, "DOWN");
    const uint64_t toTitle = script.hold(1, "RETURN");
    script.hold(40);  // the fade to the title, and its fade-in
    const uint64_t secondStart = script.hold(1, "@500,300 LMB");
    script.hold(20);

    const std::vector<std::string> data = bareData();
    const ScenarioRun run = runScenario(script.text, script.ticks, data);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ASSERT_EQ(run.states.size(), script.ticks);

    // Boot: 86 frames in, 51 out, then the loading tick presents black and
    // eleven loading frames and hands over to the title.
    EXPECT_EQ(at(run, 1)["logoAlpha"], 3);
    EXPECT_EQ(at(run, 137)["bootPhase"], 3);
    EXPECT_EQ(at(run, 137)["currentScene"], 0);
    EXPECT_EQ(at(run, 138)["presents"], 12);
    EXPECT_EQ(at(run, 138)["currentScene"], 1);
    EXPECT_EQ(at(run, 1)["progressMarks"]["eventMarks"][0], 1);
    EXPECT_EQ(soundsAt(run, 139), std::vector<std::string>{"music 0"});
    EXPECT_EQ(at(run, 164)["titlePhase"], 1);

    // Title: a key in the fade-in is lost; the game starts 17 ticks after the next.
    EXPECT_EQ(at(run, lostKey)["actionFlags"]["confirmPressed"], 1);
    EXPECT_EQ(at(run, start - 1)["titleStartRequested"], 0);
    EXPECT_EQ(at(run, start)["titleStartRequested"], 1);
    EXPECT_EQ(at(run, start + 17)["currentScene"], 2);
    EXPECT_EQ(soundsAt(run, start + 17), std::vector<std::string>{"stopMusic"});
    EXPECT_EQ(at(run, start + 17)["game"]["chapter"], 1);

    // The opening ends in play with music 1, before the menu key.
    const uint64_t played = firstTick(run, opening, [](const json& s) { return s["game"]["dialogueActive"] == 0; });
    ASSERT_GT(played, opening);
    ASSERT_LT(played, menuKey);
    EXPECT_EQ(soundsAt(run, played), std::vector<std::string>{"music 1"});

    // Escape opens the main page; Escape in the fade-in is ignored, after it closes.
    EXPECT_EQ(at(run, menuKey)["game"]["menuOpen"], 1);
    EXPECT_EQ(at(run, menuKey)["game"]["menuPage"], 1);
    EXPECT_EQ(at(run, menuKey + 14)["game"]["menuOpen"], 1);
    EXPECT_EQ(at(run, menuKey + 14)["menuScreen"]["screenAlpha"], 135);
    EXPECT_EQ(soundsAt(run, closeKey), std::vector<std::string>{"effect 2"});
    EXPECT_EQ(at(run, closeKey)["game"]["menuOpen"], 0);

    // The icon opens the options page; the three drags end where the cursor let go.
    EXPECT_EQ(at(run, icon)["game"]["menuPage"], 3);
    EXPECT_EQ(at(run, effectRelease - 1)["audioSettings"]["volume"], json::array({99, 0, 80}));
    EXPECT_EQ(soundsAt(run, effectRelease), std::vector<std::string>{"effect 0"});
    EXPECT_EQ(soundsAt(run, voiceRelease), std::vector<std::string>{"voice 6"});
    EXPECT_EQ(at(run, voiceRelease)["audioSettings"]["volume"], json::array({99, 0, 100}));
    EXPECT_EQ(soundsAt(run, closeIcon), std::vector<std::string>{"effect 1"});
    EXPECT_EQ(at(run, closeIcon)["game"]["menuOpen"], 0);

    // Down and Enter fade to the title over 8 ticks; it starts again from black.
    EXPECT_EQ(at(run, toTitle)["menuScreen"]["stage"], 2);
    EXPECT_EQ(at(run, toTitle + 7)["currentScene"], 2);
    EXPECT_EQ(at(run, toTitle + 8)["currentScene"], 1);
    EXPECT_EQ(at(run, toTitle + 8)["titleAlpha"], 255);
    EXPECT_EQ(at(run, toTitle + 9)["titleAlpha"], 245);
    EXPECT_EQ(soundsAt(run, toTitle + 9), std::vector<std::string>{"music 0"});

    // The second game starts fresh, its menu closed and its opening at row 0.
    const json& second = at(run, secondStart + 17);
    EXPECT_EQ(second["currentScene"], 2);
    EXPECT_EQ(second["game"]["menuOpen"], 0);
    EXPECT_EQ(second["game"]["dialogueActive"], 1);
    EXPECT_EQ(second["game"]["scriptLine"], 0);
    EXPECT_EQ(at(run, script.ticks)["game"]["room"], 0);

    // The next start of the program reads the volumes the options saved.
    std::vector<std::string> sameSave = data;
    sameSave.insert(sameSave.end(), {"--save", run.saveDir});
    const ScenarioRun again = runScenario("", 2, sameSave);
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_EQ(at(again, 1)["audioSettings"]["volume"], json::array({99, 0, 100}));
    EXPECT_EQ(at(again, 1)["progressMarks"]["chapterMarks"][0], 1);
}
