// The command line, against the real programs: lines they cannot read end
// at once with one line and the usage on standard error; lines they can
// read play the game with the very trace a plain start gives.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"

namespace zorbalt::e2e {
namespace {

class OptionsE2E : public GameTest, public ::testing::WithParamInterface<Build> {
protected:
    // Runs the program with args until it ends by itself; its exit status.
    int runToEnd(const std::vector<std::string>& args) {
        launch(GetParam(), {}, {}, args);
        return waitForExit(30);
    }
    std::string usage() const {
        return std::string("usage: ") + GetParam().program + " [option]...\n";
    }

    // Plays from start to Alt+Q; what it printed, standard output then
    // standard error, with the pointers it prints (they differ each run)
    // written as "0x?".
    std::string playToQuit(const std::vector<std::string>& args, int expectedScale = 0) {
        launch(GetParam(), {}, {}, args);
        waitForGameWindow();
        if (HasFatalFailure()) return {};
        if (expectedScale != 0) {
            EXPECT_EQ(mScale, expectedScale);
        }
        pointAtPlayfield();
        EXPECT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
        EXPECT_EQ(waitForExit(), 0);
        return std::regex_replace(programOutput() + "--- standard error:\n" + programErrors(),
                                  std::regex("0x[0-9a-f]+"), "0x?");
    }
};

TEST_P(OptionsE2E, LinesItCannotReadEndWithTheirLineAndTheUsage) {
    struct Bad {
        std::vector<std::string> args;
        std::string fault;
    };
    const Bad bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--mute", "extra"}, "unexpected argument 'extra'"},
        {{"--scale"}, "--scale needs a value N"},
        {{"--scale", "0"}, "bad value '0' for --scale: a whole number from 1 to 8"},
        {{"--scale", "9"}, "bad value '9' for --scale: a whole number from 1 to 8"},
        {{"--scale=-1"}, "bad value '-1' for --scale: a whole number from 1 to 8"},
        {{"--scale", "2x"}, "bad value '2x' for --scale: a whole number from 1 to 8"},
        {{"--scale="}, "bad value '' for --scale: a whole number from 1 to 8"},
        {{"--scale", "99999999999"}, "bad value '99999999999' for --scale: a whole number from 1 to 8"},
        {{"--mute=yes"}, "--mute takes no value"},
        // A fault wins over a request for help: nothing starts on a typo.
        {{"--help", "--fullscreen", "--windowed"}, "unknown option '--windowed'"},
    };
    ASSERT_EQ(runToEnd({"--help"}), 0);
    const std::string help = programOutput();
    for (const Bad& b : bad) {
        std::string line;
        for (const std::string& a : b.args) line += " " + a;
        EXPECT_EQ(runToEnd(b.args), 2) << line;
        EXPECT_EQ(programOutput(), "") << line;
        EXPECT_EQ(programErrors(), GetParam().program + (": " + b.fault + "\n") + help) << line;
    }
}

TEST_P(OptionsE2E, HelpAndVersionPrintOnStandardOutputAndEnd) {
    EXPECT_EQ(runToEnd({"--help"}), 0);
    const std::string help = programOutput();
    EXPECT_EQ(help.rfind(usage(), 0), 0u) << help;
    for (const char* option : {"--fullscreen", "--window", "--scale N", "--mute", "--help", "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_EQ(programErrors(), "");

    EXPECT_EQ(runToEnd({"--version"}), 0);
    EXPECT_EQ(programOutput(), "Zorbalt 1.0.2\n");
    EXPECT_EQ(programErrors(), "");
}

TEST_P(OptionsE2E, LinesItCanReadPlayWithThePlainTrace) {
    const std::string plain = playToQuit({});
    ASSERT_NE(plain.find("CApplication::run\n"), std::string::npos) << plain;
    struct Good {
        std::vector<std::string> args;
        int scale;  // the window's, 0 when not checked
    };
    const Good good[] = {
        {{"--mute"}, 1},
        {{"--window", "--scale", "2"}, 2},
        {{"--scale=1", "--fullscreen", "--window"}, 1},
    };
    for (const Good& g : good) {
        std::string line;
        for (const std::string& a : g.args) line += " " + a;
        EXPECT_EQ(playToQuit(g.args, g.scale), plain) << line;
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, OptionsE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
