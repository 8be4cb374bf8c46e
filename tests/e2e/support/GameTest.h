// Fixture for tests that play a real Zorbalt program under a private X
// server, as a player would. Each test gets a work folder; what it leaves
// there (screenshots, the program's output) is kept and printed on failure.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/Desktop.h"
#include "tests/e2e/support/GameProcess.h"
#include "tests/e2e/support/Image.h"
#include "tests/e2e/support/XServer.h"

namespace zorbalt::e2e {

// The two programs and what differs between them on screen.
struct Build {
    const char* name;     // for test names
    const char* program;  // file name in the program folder
    bool legacy;
    int contentWidth;  // the window's content, before display scaling
};
extern const Build kCurrentBuild;
extern const Build kLegacyBuild;
inline void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

// The trace of one CApplication::QuitRequested, line by line.
extern const std::vector<std::string> kApplicationQuit;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A program folder of the test's own: the program and the data folders,
    // less those named in leaveOut. Returns its path.
    std::filesystem::path makeProgramFolder(const Build& build,
                                            std::initializer_list<const char*> leaveOut = {});
    // Starts the program from folder (build/bin when empty). SDL's drivers are
    // set here; env adds to or overrides them.
    void launch(const Build& build, const std::filesystem::path& folder = {},
                std::map<std::string, std::string> env = {}, std::vector<std::string> args = {});
    // The same for any program, run from folder with the arguments args.
    // Its settings folder is the work folder's "config" unless env says.
    void launchCommand(const std::filesystem::path& folder, const std::string& command,
                       std::map<std::string, std::string> env = {},
                       std::vector<std::string> args = {});
    // Waits for the game window and records where its content lies.
    void waitForGameWindow();
    // Waits for the program to end; its exit status.
    int waitForExit(double timeoutSeconds = 60);
    std::string programOutput() const;
    std::string programErrors() const;  // its standard error

    // Screen position of a point of the window's content.
    int screenX(int contentX) const { return mWindow.x + contentX * mScale + mScale / 2; }
    int screenY(int contentY) const { return mWindow.y + contentY * mScale + mScale / 2; }
    // Colour of a content pixel in a screenshot.
    Rgb contentPixel(const Image& shot, int x, int y) const {
        return shot.at(screenX(x), screenY(y));
    }
    // Takes a screenshot named name.png in the work folder.
    Image snap(const std::string& name);
    // Gives the game window the keyboard and rests the pointer over the
    // playfield's middle, off the scroll zones.
    void pointAtPlayfield();
    // A whole game as a player plays it: a rifle shot, then explosives over a
    // grid of the view at each corner of the playfield in turn, until over()
    // says the game has ended (asked before each shot). Returns the shots
    // fired; the test fails when the crowd outlives them.
    int playToTheEnd(const std::function<bool()>& over);
    // Rests the pointer at a content point until the view has scrolled to
    // the edge.
    void scrollWith(int x, int y, const std::string& name);
    // Waits for the alert with that title, takes a screenshot of it, answers
    // it with Enter and waits until it has gone.
    void dismissAlertWithEnter(const std::string& title, const std::string& shotName);

    std::filesystem::path mWorkDir;
    std::unique_ptr<XServer> mServer;
    std::unique_ptr<Desktop> mDesktop;
    GameProcess mGame;
    std::string mWindowId;
    WindowGeometry mWindow;
    int mScale = 1;
    bool mLaunched = false;
};

}  // namespace zorbalt::e2e
