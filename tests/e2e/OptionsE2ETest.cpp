// The command line, against the real programs: lines they cannot read end
// at once with one line and the usage on standard error; lines they can
// read play the game with the very trace a plain start gives.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"

namespace fs = std::filesystem;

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
    std::string playToQuit(const std::vector<std::string>& args, int expectedScale = 1) {
        fs::remove(mWorkDir / "audio.raw");
        launch(GetParam(), {}, {}, args);
        waitForGameWindow();
        if (HasFatalFailure()) return {};
        EXPECT_EQ(mScale, expectedScale);
        pointAtPlayfield();
        EXPECT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
        EXPECT_EQ(waitForExit(), 0);
        // The engine thread prints its sound start while the application
        // thread goes on with its own lines: only that it comes counts here.
        std::string out = programOutput();
        const std::string start = "CSound::start\n";
        if (const auto at = out.find(start); at != std::string::npos) {
            out.erase(at, start.size());
            out += "(" + start;
        }
        return std::regex_replace(out + "--- standard error:\n" + programErrors(),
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

// What reached the speakers: the disk audio driver's file. 0 when it is
// missing, 1 when it holds only silence, 2 when it holds sound.
int Heard(const fs::path& audio) {
    std::ifstream in(audio, std::ios::binary);
    char c = 0;
    int heard = 0;
    while (heard < 2 && in.get(c)) heard = c != 0 ? 2 : 1;
    return heard;
}

TEST_P(OptionsE2E, LinesItCanReadPlayWithThePlainTrace) {
    // The closing sound plays at every quit, so a plain run is heard.
    const std::string plain = playToQuit({});
    ASSERT_NE(plain.find("CApplication::run\n"), std::string::npos) << plain;
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 2);
    struct Good {
        std::vector<std::string> args;
        int scale;  // the window's
        int heard;
    };
    const Good good[] = {
        {{"--mute"}, 1, 1},
        {{"--window", "--scale", "2"}, 2, 2},
        {{"--scale=1", "--fullscreen", "--window", "--mute"}, 1, 1},
    };
    for (const Good& g : good) {
        std::string line;
        for (const std::string& a : g.args) line += " " + a;
        EXPECT_EQ(playToQuit(g.args, g.scale), plain) << line;
        EXPECT_EQ(Heard(mWorkDir / "audio.raw"), g.heard) << line;
        if (HasFatalFailure()) return;
    }
}

TEST_P(OptionsE2E, TheSettingsFileIsReadAndTheCommandLineWins) {
    const fs::path file = mWorkDir / "config" / "zorbalt" / "zorbalt.conf";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "scale = 2\nmute = true\n";
    playToQuit({}, 2);
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 1);
    EXPECT_EQ(programErrors().find("zorbalt: settings:"), std::string::npos) << programErrors();
    playToQuit({"--scale", "1"}, 1);
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 1);

    // Damaged, it is the defaults and one line; the game plays.
    std::ofstream(file) << "scale = 2\nmute = on\n";
    const std::string out = playToQuit({}, 1);
    EXPECT_NE(out.find("CApplication::run\n"), std::string::npos) << out;
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 2);
    const std::string line = "zorbalt: settings: " + file.string() +
                             " is damaged at line 2 (\"mute = on\"); using the defaults\n";
    const std::string errors = programErrors();
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find("zorbalt: settings:"), errors.rfind("zorbalt: settings:")) << errors;
}

INSTANTIATE_TEST_SUITE_P(Both, OptionsE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
