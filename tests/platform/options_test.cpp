// The command line: every option documented where players look, the window
// options, and wrong ones refused by name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/options/options.h"
#include "support/scenario.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller has to check for
// empty text before searching it.
std::string sourceFile(const std::string& relative)
{
    std::ifstream file(GLOAMHALL_SOURCE_DIR "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "--frame-hash" as roff writes it: "\-\-frame\-hash".
std::string roff(const std::string& option)
{
    std::string text;
    for (const char c : option)
        text += c == '-' ? std::string("\\-") : std::string(1, c);
    return text;
}

TEST(CommandLine, EveryOptionIsInTheHelpTheReadmeAndTheManualPage)
{
    const std::string help = platform::optionsHelp();
    const std::string readme = sourceFile("README.md");
    const std::string manual = sourceFile("packaging/gloamhall.6.in");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    const std::vector<std::string> names = platform::optionNames();
    // With no names the loop below would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // The line break and two spaces tie the match to the start of a help entry, and the space
        // after the name keeps a longer option with the same beginning from standing in for it.
        EXPECT_NE(help.find("\n  " + name + " "), std::string::npos) << name << " is not in --help";
        // Only the opening backtick is asked for, so an entry that goes on with a value inside the
        // same code span still matches.
        EXPECT_NE(readme.find("`" + name), std::string::npos) << name << " is not in the README's table";
        // The manual may set an option with .B, all bold, or with .BI, which alternates bold and
        // italic and so suits an option followed by its value.
        const bool inManual = manual.find(".B " + roff(name)) != std::string::npos ||
                              manual.find(".BI " + roff(name)) != std::string::npos;
        EXPECT_TRUE(inManual) << name << " is not in the manual page";
    }
    // A player reads the window's options before the test runner's.
    const size_t tests = help.find("\nTests and replays:\n");
    ASSERT_NE(tests, std::string::npos) << help;
    // An option missing from the help gives npos, the largest size_t, so it fails this comparison
    // too.
    for (const char* player : {"--fullscreen", "--scale", "--vsync", "--data", "--save"})
        EXPECT_LT(help.find(std::string("\n  ") + player + " "), tests) << player;
    for (const char* test : {"--headless", "--ticks", "--input", "--state", "--frame-hash", "--timedemo"})
        EXPECT_GT(help.find(std::string("\n  ") + test + " "), tests) << test;
    // The real program has to print exactly the text the library call returned, and end with
    // success.
    const ScenarioRun run = runGloamhall({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, help);
}

TEST(CommandLine, WindowOptionsLastOneWins)
{
    struct Case {
        std::vector<const char*> arguments;
        bool fullscreen;
        const char* scale;
        const char* filter;
        bool vsync;
    };
    // The empty first row pins the defaults. The two switches appear in both orders, so neither
    // can win by rank, and values come both as a separate argument and after an equals sign.
    const Case cases[] = {
        {{}, false, "aspect", "nearest", false},
        {{"--fullscreen"}, true, "aspect", "nearest", false},
        {{"--fullscreen", "--windowed"}, false, "aspect", "nearest", false},
        {{"--windowed", "--fullscreen"}, true, "aspect", "nearest", false},
        {{"--scale", "integer", "--filter=linear"}, false, "integer", "linear", false},
        {{"--scale=stretch", "--vsync"}, false, "stretch", "nearest", true},
    };
    for (const Case& c : cases) {
        // Parsing gets an argument list shaped like main's, with the program name first.
        std::vector<const char*> argv = {"gloamhall"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // Fresh options for each row keep one row's settings from leaking into the next.
        platform::RunOptions options;
        std::string error;
        ASSERT_TRUE(platform::parseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
        EXPECT_EQ(options.window.fullscreen, c.fullscreen) << argv.size();
        EXPECT_EQ(options.window.scale, c.scale);
        EXPECT_EQ(options.window.filter, c.filter);
        EXPECT_EQ(options.window.vsync, c.vsync);
    }
}

TEST(CommandLine, WrongOptionsAreNamedWithExitStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A switch given a value, as in --windowed=yes, is refused with its whole text quoted. --data
    // stands last, so no value follows it. The two --resume rows differ: one is refused for its
    // pairing with --headless, the other because its file cannot be read.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--windowed=yes"}, "unknown option '--windowed=yes'"},
        {{"fullscreen"}, "unknown option 'fullscreen'"},
        {{"--scale", "huge"}, "--scale takes aspect, integer or stretch, not 'huge'"},
        {{"--filter", "cubic"}, "--filter takes nearest or linear, not 'cubic'"},
        {{"--data"}, "--data needs a value"},
        {{"--headless", "--resume", "run.txt"}, "--resume is for the window"},
        {{"--resume", "/nonexistent/run.txt"}, "/nonexistent/run.txt: cannot be read"},
    };
    for (const Case& c : cases) {
        const ScenarioRun run = runGloamhall(c.arguments);
        EXPECT_EQ(run.exitStatus, 2) << c.message;
        // A substring match leaves room for other text around the message.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
