// The command line, against the real programs: lines they cannot read end
// at once with one line and the usage on standard error; lines they can
// read play the game with the very trace a plain start gives.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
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
        // What the line echoes reaches the terminal as text, and cut.
        {{"--\x1b]0;owned\x07\x1b[2J"}, "unknown option '--\\x1b]0;owned\\x07\\x1b[2J'"},
        {{"--scale", "\xc2\x9b" "31m"}, "bad value '\\xc2\\x9b31m' for --scale: a whole number from 1 to 8"},
        {{std::string(100 * 1024, 'x')}, "unexpected argument '" + std::string(120, 'x') + "...'"},
        // "--" ends the options; a forgotten file name takes no option.
        {{"--", "--mute"}, "unexpected argument '--mute'"},
        {{"--record", "--mute"}, "bad value '--mute' for --record: a replay file, not an option"},
        {{"--play"}, "--play needs a value FILE"},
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
    EXPECT_EQ(programOutput(), GetParam().legacy ? "Zorbalt 1.0.2, legacy build (zorbalt.x86)\n" : "Zorbalt 1.0.2\n");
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
        {{"--mute", "--"}, 1, 1},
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
    EXPECT_EQ(programErrors().find(": settings:"), std::string::npos) << programErrors();
    playToQuit({"--scale", "1"}, 1);
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 1);

    // A bad line is left out alone, with one line naming it; the game plays.
    std::ofstream(file) << "scale = 9\nmute = true\n";
    const std::string out = playToQuit({}, 1);
    EXPECT_NE(out.find("CApplication::run\n"), std::string::npos) << out;
    EXPECT_EQ(Heard(mWorkDir / "audio.raw"), 1);
    const std::string prefix = std::string(GetParam().program) + ": settings: ";
    const std::string errors = programErrors();
    EXPECT_EQ(errors.rfind(prefix + file.string() + " line 1: bad value for scale (\"scale = 9\"), ignored\n", 0), 0u)
        << errors;
    EXPECT_EQ(errors.find(": settings:"), errors.rfind(": settings:")) << errors;
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string BytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The settings file a link to the player's notes: read as best it can be,
// and never written when the player switches; said once.
TEST_P(OptionsE2E, ASettingsFileItCouldNotReadIsNeverWritten) {
    const fs::path file = mWorkDir / "config" / "zorbalt" / "zorbalt.conf";
    const fs::path notes = mWorkDir / "notes.txt";
    fs::create_directories(file.parent_path());
    const std::string mine = "Buy milk.\nCall Joe.\n";
    std::ofstream(notes) << mine;
    ASSERT_EQ(chmod(notes.c_str(), 0644), 0);
    fs::create_symlink(notes, file);
    launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "dummy"}});
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    pointAtPlayfield();
    const WindowGeometry windowed = mWindow;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(mDesktop->key("alt+Return")) << mDesktop->lastError();
        // Each switch changes the window's size: wait for it before the next.
        WindowGeometry now = windowed;
        for (int tries = 0; tries < 100 && (now.width == windowed.width) == (i == 0); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            mDesktop->geometry(mWindowId, now);
        }
        EXPECT_EQ(now.width == windowed.width, i == 1) << "switch " << i;
    }
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(BytesOf(notes), mine);
    EXPECT_EQ(ModeOf(notes), 0644u);
    EXPECT_TRUE(fs::is_symlink(file));
    const std::string prefix = std::string(GetParam().program) + ": settings: ";
    EXPECT_EQ(programErrors(), prefix + file.string() + " line 1: not a \"key = value\" line (\"Buy milk.\"), ignored\n" +
                                   prefix + file.string() + " line 2: not a \"key = value\" line (\"Call Joe.\"), ignored\n" +
                                   prefix + "the full-screen choice is not saved: " + notes.string() +
                                   " holds lines that are not settings\n");
}

// Without XDG_PICTURES_DIR in the environment, F12 saves into the pictures
// folder the desktop keeps in user-dirs.dirs.
TEST_P(OptionsE2E, AScreenshotGoesToThePicturesFolderOfUserDirs) {
    const fs::path pictures = mWorkDir / "Bilder";
    fs::create_directories(mWorkDir / "config");
    std::ofstream(mWorkDir / "config" / "user-dirs.dirs")
        << "# the desktop's\nXDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
    launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_PICTURES_DIR", ""}});
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("F12")) << mDesktop->lastError();
    bool saved = false;
    for (int i = 0; i < 100 && !saved; ++i) {
        std::error_code error;
        for (const auto& e : fs::directory_iterator(pictures / "Zorbalt", error)) saved = saved || e.path().extension() == ".png";
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(saved) << "no screenshot in " << pictures;
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
    EXPECT_EQ(waitForExit(), 0);
    const std::string said = std::string(GetParam().program) + ": screenshot saved to " + (pictures / "Zorbalt").string();
    EXPECT_EQ(programErrors().rfind(said, 0), 0u) << programErrors();
}

INSTANTIATE_TEST_SUITE_P(Both, OptionsE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
