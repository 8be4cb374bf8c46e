// The installed game: laid out under a fresh prefix by `cmake --install`,
// and started the ways a player might start it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "tests/e2e/support/Command.h"
#include "tests/e2e/support/GameTest.h"

namespace fs = std::filesystem;

namespace zorbalt::e2e {
namespace {

// Each test starts from its own run of the install step, done in SetUp, which leaves the prefix
// and the program folder in two fields the tests build their paths from. One test inspects the
// installed tree. The other starts the game through several paths, first with a folder moved aside
// so that every start has to fail in a known way, then with it back so that the game can be played
// and quit.
bool IsExecutableFile(const fs::path& p) {
    return fs::is_regular_file(p) && access(p.c_str(), X_OK) == 0;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in the caller.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class InstallE2E : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        mPrefix = mWorkDir / "prefix";
        CommandResult r = RunCommand(
            {"cmake", "--install", ZORBALT_BINARY_DIR, "--prefix", mPrefix.string()}, {}, 120);
        ASSERT_TRUE(r.ok()) << r.output;
        mProgramDir = mPrefix / "lib" / "zorbalt";
    }

    // Starts the installed game as `command` from folder `cwd` and returns
    // what it printed once it ended by itself.
    std::string runUntilItEnds(const fs::path& cwd, const std::string& command) {
        launchCommand(cwd, command, {{"SDL_AUDIODRIVER", "dummy"}});
        // Even a start that fails is expected to exit with 0. EXPECT lets the output still reach
        // the caller, which tells the outcomes apart by their text.
        EXPECT_EQ(waitForExit(30), 0) << command;
        return programOutput();
    }

    fs::path mPrefix, mProgramDir;
};

TEST_F(InstallE2E, LaysOutProgramsDataLauncherDesktopEntryAndIcon) {
    EXPECT_TRUE(IsExecutableFile(mProgramDir / "zorbalt"));
    EXPECT_TRUE(IsExecutableFile(mProgramDir / "zorbalt.x86"));
    EXPECT_TRUE(fs::is_directory(mProgramDir / "zorbalt_addon"));
    // The folder ships empty but must exist: the other test shows that start-up fails without it.
    EXPECT_TRUE(fs::is_empty(mProgramDir / "zorbalt_addon"));
    EXPECT_TRUE(fs::is_regular_file(mProgramDir / "zorbalt_img" / "vog4_zorbalt.gif"));
    EXPECT_TRUE(fs::is_regular_file(mProgramDir / "zorbalt_img" / "tavro_nerdfond.gif"));
    int sounds = 0;
    for (const auto& e : fs::directory_iterator(mProgramDir / "zorbalt_sound"))
        sounds += e.is_regular_file();
    EXPECT_EQ(sounds, 25);
    EXPECT_TRUE(IsExecutableFile(mPrefix / "bin" / "zorbalt"));

    std::string desktop = ReadText(mPrefix / "share" / "applications" / "zorbalt.desktop");
    EXPECT_NE(desktop.find("[Desktop Entry]\n"), std::string::npos);
    // The entry holds the absolute path in quotes: a prefix of /tmp/p needs
    // Exec="/tmp/p/bin/zorbalt" with nothing after it on the line.
    EXPECT_NE(desktop.find("Exec=\"" + (mPrefix / "bin" / "zorbalt").string() + "\"\n"),
              std::string::npos)
        << desktop;
    EXPECT_NE(desktop.find("Icon=zorbalt\n"), std::string::npos);
    EXPECT_NE(desktop.find("Categories=Game;"), std::string::npos);

    fs::path icon = mPrefix / "share/icons/hicolor/128x128/apps/zorbalt.png";
    int w = 0, h = 0, n = 0;
    // Only the image header is read. ASSERT stops here on failure, as the sizes would mean
    // nothing.
    ASSERT_TRUE(stbi_info(icon.c_str(), &w, &h, &n)) << icon;
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
}

TEST_F(InstallE2E, EveryWayOfStartingFindsTheData) {
    // Without the add-on folder start-up must fail with its message: proof
    // that each start looked in the installed program folder.
    fs::path links = mWorkDir / "links";
    fs::create_directories(links);
    // The links sit in a folder without any game data, so a start through them succeeds in finding
    // it only by way of the link's target.
    fs::create_symlink(mProgramDir / "zorbalt", links / "zorbalt-link");
    fs::create_symlink(mPrefix / "bin" / "zorbalt", links / "launcher-link");
    fs::rename(mProgramDir / "zorbalt_addon", mWorkDir / "addon-aside");
    struct Start {
        fs::path cwd;
        std::string command;
    };
    const Start starts[] = {
        {mWorkDir, (mPrefix / "bin" / "zorbalt").string()},
        {links, "./zorbalt-link"},
        {links, "./launcher-link"},
        {mPrefix / "bin", "../lib/zorbalt/zorbalt"},
        {mPrefix / "bin", "../lib/zorbalt/zorbalt.x86"},
    };
    for (const Start& s : starts) {
        std::string out = runUntilItEnds(s.cwd, s.command);
        EXPECT_NE(out.find("Error during initialization...\n"), std::string::npos)
            << s.command << " printed:\n" << out;
    }
    // The checks in the loop are not fatal, so the folder is put back even after a start that went
    // wrong.
    fs::rename(mWorkDir / "addon-aside", mProgramDir / "zorbalt_addon");

    // With everything in place the launcher gets past start-up.
    launchCommand(mWorkDir, (mPrefix / "bin" / "zorbalt").string(), {{"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_FALSE(HasFatalFailure());
    waitForGameWindow();
    ASSERT_FALSE(HasFatalFailure());
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("alt+q"));
    EXPECT_EQ(waitForExit(), 0);
    std::string out = programOutput();
    EXPECT_NE(out.find("CApplication::run\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Error during initialization"), std::string::npos) << out;
}

}  // namespace
}  // namespace zorbalt::e2e
