// The window under Xvfb and xdotool (tests/e2e/window_input.sh): every key
// the game reads, and the left button, pressed and released at once, within
// one tick, still count; a press followed at once by a move reads where the
// button went down, so it takes the slider's knob; and the settings file
// the slider's release wrote survives a kill right after that tick's line.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/scenario.h"
#include "support/settings_image.h"

namespace {

// The whole lines a growing file holds past offset, which moves past them.
std::vector<std::string> newLines(const std::string& path, size_t& offset)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(offset));
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
        offset += end + 1 - start;
    }
    return lines;
}

std::string readLine(std::FILE* stream)
{
    char buffer[512];
    return std::fgets(buffer, sizeof buffer, stream) != nullptr ? buffer : "";
}

TEST(WindowInput, ShortTapsCountOnceAPressReadsWhereItWentDownAndAKillAfterTheReleaseKeepsTheSave)
{
    const std::string work = freshDirectory();
    const std::string command = std::string("bash '") + GLOAMHALL_SOURCE_DIR + "/tests/e2e/window_input.sh' '" + work +
                                "' '" + GLOAMHALL_BINARY + "' '" + GLOAMHALL_BUILD_DIR + "/data' 2>&1";
    std::FILE* script = popen(command.c_str(), "r");
    ASSERT_NE(script, nullptr);
    std::string output = readLine(script);
    const std::string ownLine = readLine(script);
    output += ownLine;
    pid_t game = 0;
    uint64_t ownTick = 0;
    if (std::sscanf(output.c_str(), "game %d", &game) != 1 || std::sscanf(ownLine.c_str(), "own %lu", &ownTick) != 1) {
        pclose(script);
        FAIL() << output;
    }

    // Killed as soon as the line of the music slider's release is out.
    std::vector<nlohmann::json> states;
    nlohmann::json release;
    size_t offset = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (release.is_null() && kill(game, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        for (const std::string& line : newLines(work + "/window.jsonl", offset)) {
            states.push_back(nlohmann::json::parse(line));
            const int before = states.size() > 1 ? int(states[states.size() - 2]["optionsScreen"]["dragState"][0]) : 0;
            if (before == 1 && states.back()["optionsScreen"]["dragState"][0] == 2) {
                kill(game, SIGKILL);
                release = states.back();
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    for (std::string line; !(line = readLine(script)).empty();)
        output += line;
    const int status = pclose(script);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_FALSE(release.is_null()) << "no release of the music slider\n" << output;

    std::ifstream saved(work + "/save/system/system.rec", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, settingsFileOfState(release)) << "the release at tick " << release["tick"];
    // Let go at x 620 within the tick that moved there from 640: the release
    // is read where the button went up and saves that volume itself.
    EXPECT_EQ(release["audioSettings"]["volume"][0], 85);

    // Each tap read: the keys in pairs (Left and A, ...), X and Escape twice;
    // the clicks on the icon twice and on the knob. A tap counts as the run
    // of ticks it holds its flag: one tick, or two when a loaded machine
    // delivers its release a tick late, but never none.
    const struct {
        const char* group;
        const char* field;
        int taps;
    } expected[] = {
        {"actionFlags", "leftHeld", 2},       {"actionFlags", "rightHeld", 2},    {"actionFlags", "upPressed", 2},
        {"actionFlags", "downPressed", 2},    {"actionFlags", "downHeld", 2},     {"actionFlags", "confirmPressed", 2},
        {"actionFlags", "cancelPressed", 3},  {"input", "leftClick", 3},
    };
    for (const auto& flag : expected) {
        int taps = 0;
        bool lastTickHeld = false;
        std::string at;
        for (const nlohmann::json& state : states) {
            const bool held = state["tick"] >= ownTick && state[flag.group][flag.field] == 1;
            taps += held && !lastTickHeld ? 1 : 0;
            lastTickHeld = held;
            if (held) {
                at += ' ';
                at += state["tick"].dump();
            }
        }
        EXPECT_EQ(taps, flag.taps) << flag.field << " at ticks" << at;
    }
    // The drag began on the tick of the press, with the cursor where the
    // button went down, although the pointer had moved off the knob since.
    size_t press = 0;
    while (press < states.size() && states[press]["optionsScreen"]["dragState"][0] != 1)
        ++press;
    ASSERT_LT(press, states.size());
    EXPECT_EQ(states[press]["input"]["leftClick"], 1);
    EXPECT_EQ(states[press]["input"]["cursorX"], 599);
    EXPECT_EQ(states[press]["input"]["cursorY"], 163);
}

}  // namespace
