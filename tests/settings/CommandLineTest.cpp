// What each readable command line chooses; the lines it cannot read are
// tested against the real programs (tests/e2e/OptionsE2ETest.cpp).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "port/commandline/bCommandLine.h"

namespace {

// The list is taken by value, so the program name put in front never reaches the caller's table.
// The count includes that name: {"--mute"} is parsed as two arguments.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zorbalt");
    return parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, EachOptionSetsItsChoiceAndTheLastOneWins) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<const char*> args;
        A action;
        int fullScreen, scale, mute;  // -1: left to the settings file
    };
    // Help beats version in either order, while a repeated option keeps its last value: "--scale=3
    // --scale 1" gives 1. A following option does not serve as the value of --scale.
    const Case cases[] = {
        {{}, A::kPlay, -1, -1, -1},
        {{"--fullscreen"}, A::kPlay, 1, -1, -1},
        {{"--fullscreen", "--window"}, A::kPlay, 0, -1, -1},
        {{"--scale", "8", "--mute"}, A::kPlay, -1, 8, 1},
        {{"--scale=3", "--scale", "1"}, A::kPlay, -1, 1, -1},
        {{"--version", "--help"}, A::kHelp, -1, -1, -1},
        {{"--help", "--version"}, A::kHelp, -1, -1, -1},
        {{"--version", "--mute"}, A::kVersion, -1, -1, 1},
        {{"--scale", "--mute"}, A::kError, -1, -1, -1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(" ") + a;
        const CommandLine parsed = Parse(c.args);
        EXPECT_EQ(parsed.action, c.action) << line;
        // An error row has no choices worth comparing, so its -1 entries are only fillers.
        if (parsed.action == A::kError) continue;
        const PortChoices& p = parsed.choices;
        // The optional is tested before it is read, which keeps "not given" (-1) apart from a
        // given false (0).
        EXPECT_EQ(p.fullScreen ? int(*p.fullScreen) : -1, c.fullScreen) << line;
        EXPECT_EQ(p.scale ? int(*p.scale) : -1, c.scale) << line;
        EXPECT_EQ(p.mute ? int(*p.mute) : -1, c.mute) << line;
    }
}

TEST(CommandLine, UsageNamesTheProgramAsStarted) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(commandLineUsage("/usr/lib/zorbalt/zorbalt.x86").rfind("usage: zorbalt.x86 ", 0), 0u);
    EXPECT_EQ(commandLineUsage(nullptr).rfind("usage: zorbalt ", 0), 0u);
    EXPECT_EQ(commandLineUsage("dir/").rfind("usage: zorbalt ", 0), 0u);
    // With a count of 0 there is not even a program name to skip, and the one entry is null.
    const char* noName[] = {nullptr};
    EXPECT_EQ(parseCommandLine(0, noName).action, CommandLine::Action::kPlay);
}

}  // namespace
