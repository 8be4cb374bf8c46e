// Both programs pushed as players and desktops push them: a key held down
// with the X server's own auto-repeat and hundreds of presses, the close box
// pressed again while the about box is open, and the X server going away.
// Each must end with its quit traces and exit status 0.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/support/Command.h"
#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/MenuOnScreen.h"
#include "tests/e2e/support/Polling.h"

namespace zorbalt::e2e {
namespace {

std::vector<std::string> QuitLines(const std::string& output) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("CApplication::QuitRequested", 0) == 0 || line.rfind("CWinEcran::", 0) == 0) {
            if (line != "CWinEcran::init") out.push_back(line);
        }
    }
    return out;
}

// The application's quit, the window forwarding it, the second quit, the
// window agreeing and going.
std::vector<std::string> QuitThroughTheApplication() {
    std::vector<std::string> all = kApplicationQuit;
    all.push_back("CWinEcran::QuitRequested -- 1");
    all.insert(all.end(), kApplicationQuit.begin(), kApplicationQuit.end());
    all.push_back("CWinEcran::QuitRequested -- 0");
    all.push_back("CWinEcran::~CWinEcran -- destructor");
    return all;
}

class QuitE2E : public GameTest, public ::testing::WithParamInterface<Build> {
protected:
    void startGame() {
        launch(GetParam());
        if (HasFatalFailure()) return;
        waitForGameWindow();
        if (HasFatalFailure()) return;
        pointAtPlayfield();
    }

    bool x(const std::vector<std::string>& argv, double timeoutSeconds = 30) {
        const CommandResult result = RunCommand(argv, {{"DISPLAY", mServer->displayName()}}, timeoutSeconds);
        EXPECT_TRUE(result.ok()) << argv[0] << ": " << result.output;
        return result.ok();
    }

    void openTheAboutBox() {
        ASSERT_TRUE(mDesktop->click(screenX(20), screenY(9))) << mDesktop->lastError();  // the game menu
        MenuOnScreen menu;
        ASSERT_TRUE(PollUntil(10, [&] {
            const Image shot = snap("menu");
            return ReadMenuFrame([&](int x, int y) { return contentPixel(shot, x, y); }, menu);
        })) << "the menu did not open";
        ASSERT_TRUE(mDesktop->click(screenX(40), screenY(19 + 9))) << mDesktop->lastError();  // its first item
        ASSERT_FALSE(mDesktop->waitForWindow("^Zorbalt - About box$", 20).empty()) << "no about box";
    }

    // The playfield still changes: the engine draws and the window shows.
    void expectThePictureMoves(const std::string& name) {
        const Image first = snap(name);
        int changed = 0;
        PollUntil(10, [&] {
            const Image later = snap(name + "-later");
            changed = 0;
            for (int y = 19; y < 372; y += 2)
                for (int x = 0; x < 640; x += 2) changed += contentPixel(first, x, y) != contentPixel(later, x, y);
            return changed > 200;
        });
        EXPECT_GT(changed, 200) << "the playfield stood still in " << name;
    }

    // How many times the game window has been asked to quit, by its trace.
    int windowQuitRequests() {
        const std::vector<std::string> lines = QuitLines(programOutput());
        return int(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("CWinEcran::QuitRequested", 0) == 0;
        }));
    }
};

TEST_P(QuitE2E, AKeyHeldWithFastAutoRepeatThen600PressesThenAltQQuits) {
    // 50 repeats a second after 200 ms, twice what the engine takes. Xvfb
    // takes the rate only as server options; xset leaves it at 25.
    mServer->stop();
    std::string error;
    ASSERT_TRUE(mServer->start(error, "1280x1024x24", {"-ardelay", "200", "-arinterval", "20"})) << error;
    mDesktop = std::make_unique<Desktop>(mServer->displayName());
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(x({"xset", "r", "on"}));
    ASSERT_TRUE(x({"xdotool", "keydown", "2"}));
    // The hold itself, not a wait for the game: ten seconds of repeats.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    ASSERT_TRUE(x({"xdotool", "keyup", "2"}));
    std::vector<std::string> presses = {"xdotool", "key", "--delay", "1"};
    for (int i = 0; i < 600; ++i) presses.push_back(i % 2 == 0 ? "3" : "1");
    ASSERT_TRUE(x(presses, 120));
    expectThePictureMoves("after-presses");
    pointAtPlayfield();
    ASSERT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
    ASSERT_EQ(waitForExit(30), 0);
    EXPECT_EQ(QuitLines(programOutput()), QuitThroughTheApplication()) << programOutput();
}

// The about box holds the application thread; the close box pressed twice
// meanwhile must leave the window to the engine, which still draws.
TEST_P(QuitE2E, CloseBoxTwiceWithTheAboutBoxOpenThenEnterEndsCleanly) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    openTheAboutBox();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(mDesktop->closeWindow(mWindowId)) << mDesktop->lastError();
        ASSERT_TRUE(PollUntil(10, [&] { return windowQuitRequests() == i; }))
            << "press " << i << " of the close box not seen:\n" << programOutput();
    }
    EXPECT_TRUE(mDesktop->windowExists("^Zorbalt$")) << "the window closed under the engine";
    expectThePictureMoves("about-open");
    // Still there after the picture has had time to move.
    EXPECT_TRUE(mDesktop->windowExists("^Zorbalt$")) << "the window closed under the engine";
    EXPECT_EQ(programOutput().find("CWinEcran::~CWinEcran"), std::string::npos) << programOutput();
    dismissAlertWithEnter("Zorbalt - About box", "about");
    ASSERT_EQ(waitForExit(30), 0);
    std::vector<std::string> expected = {"CWinEcran::QuitRequested -- 1", "CWinEcran::QuitRequested -- 0"};
    expected.insert(expected.end(), kApplicationQuit.begin(), kApplicationQuit.end());
    expected.push_back("CWinEcran::QuitRequested -- 0");
    expected.push_back("CWinEcran::~CWinEcran -- destructor");
    EXPECT_EQ(QuitLines(programOutput()), expected) << programOutput();
}

// The end of the desktop session: the same quit, traces printed, status 0,
// also while the about box holds the application thread (it can no longer
// be shown, so it is closed unanswered).
TEST_P(QuitE2E, TheXServerGoingAwayQuitsWithTheTracesAndStatusZero) {
    for (bool aboutOpen : {false, true}) {
        SCOPED_TRACE(aboutOpen ? "about box open" : "playing");
        startGame();
        ASSERT_FALSE(HasFatalFailure());
        if (aboutOpen) {
            openTheAboutBox();
            ASSERT_FALSE(HasFatalFailure());
        }
        mServer->stop();
        ASSERT_EQ(waitForExit(20), 0);
        EXPECT_EQ(QuitLines(programOutput()), QuitThroughTheApplication()) << programOutput();
        EXPECT_NE(programOutput().find("CApplication::~CApplication -- destructor\n"), std::string::npos);
        std::string error;
        ASSERT_TRUE(mServer->start(error)) << error;
        mDesktop = std::make_unique<Desktop>(mServer->displayName());
    }
}

INSTANTIATE_TEST_SUITE_P(Both, QuitE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
