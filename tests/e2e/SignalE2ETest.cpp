// A quit signal while the about box holds the application thread, as a
// desktop's log-out sends it (one TERM, then a wait): the box closes
// unanswered and the game quits as "Quit Zorbalt" does, traces and status 0.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"

namespace zorbalt::e2e {
namespace {

class SignalE2E : public GameTest, public ::testing::WithParamInterface<Build> {
protected:
    // Opens the game menu, waits until it is drawn over the playfield, and
    // chooses its first item.
    void openTheAboutBox() {
        const Image before = snap("before-menu");
        ASSERT_TRUE(mDesktop->click(screenX(20), screenY(9))) << mDesktop->lastError();
        bool open = false;
        for (int attempt = 0; attempt < 100 && !open; ++attempt) {
            const Image shot = snap("menu");
            for (int y = 22; y < 60 && !open; y += 3)
                for (int x = 4; x < 100 && !open; x += 3) open = contentPixel(shot, x, y) != contentPixel(before, x, y);
            if (!open) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(open) << "the menu did not open";
        ASSERT_TRUE(mDesktop->click(screenX(40), screenY(19 + 9))) << mDesktop->lastError();
        ASSERT_FALSE(mDesktop->waitForWindow("^Zorbalt - About box$", 20).empty()) << "no about box";
    }
};

TEST_P(SignalE2E, OneSignalQuitsWithTheAboutBoxOpen) {
    std::string expected;
    for (const char* window : {"CWinEcran::QuitRequested -- 1", "CWinEcran::QuitRequested -- 0"}) {
        for (const std::string& line : kApplicationQuit) expected += line + "\n";
        expected += std::string(window) + "\n";
    }
    expected += "CWinEcran::~CWinEcran -- destructor\n";
    for (int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signalNumber));
        launch(GetParam(), {}, {{"SDL_AUDIODRIVER", "dummy"}});
        waitForGameWindow();
        ASSERT_FALSE(HasFatalFailure());
        pointAtPlayfield();
        openTheAboutBox();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(mGame.signal(signalNumber));
        ASSERT_EQ(waitForExit(30), 0);
        const std::string out = programOutput();
        // The whole quit, from the application's first line to the window's end.
        const size_t from = out.find(kApplicationQuit.front() + "\n");
        ASSERT_NE(from, std::string::npos) << out;
        EXPECT_EQ(out.substr(from, expected.size()), expected) << out;
        EXPECT_FALSE(mDesktop->windowExists("^Zorbalt - About box$"));
    }
}

INSTANTIATE_TEST_SUITE_P(Both, SignalE2E, ::testing::Values(kCurrentBuild, kLegacyBuild),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
