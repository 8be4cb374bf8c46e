// Both programs on a Wayland compositor, as a player there meets them:
// weston shows them natively (SDL's wayland driver, named or chosen by
// SDL where only Wayland is there), they draw pixel-sharp at the game's
// scale, take a panel click and a weapon key, show an alert, switch to full
// screen and back, and quit with Alt+Q, their traces and exit status as on X11 and
// nothing on standard error. Weston runs on its X11 back-end in the test's
// own X server: that gives it a seat for xdotool, and its output window is
// what the screenshots show.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/e2e/support/GameTest.h"
#include "tests/e2e/support/PanelArt.h"
#include "tests/e2e/support/Weston.h"

namespace zorbalt::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kPanelTop = 372;
// A screen on which x2 fits, with the compositor's panel and the frame.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;

struct Case {
    const Build* build;
    bool onlyWayland;  // no X display named at all; else SDL_VIDEODRIVER=wayland beside it
    const char* name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WaylandE2E : public GameTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        mServer->stop();
        ASSERT_TRUE(mServer->start(error, std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"))
            << error;
        mDesktop = std::make_unique<Desktop>(mServer->displayName());
        ASSERT_TRUE(mWeston.start(mServer->displayName(), kScreenWidth, kScreenHeight,
                                  (mWorkDir / "weston.log").string(), error))
            << error;
        ASSERT_TRUE(mArt.load(std::string(ZORBALT_PROGRAM_DIR) + "/zorbalt_img/vog4_zorbalt.gif", error)) << error;
    }

    void TearDown() override {
        mGame.kill();
        if (HasFailure()) std::cout << "[e2e] " << mWeston.lastError() << "\n";
        mWeston.stop();
        GameTest::TearDown();
    }

    const Build& build() const { return *GetParam().build; }
    int contentHeight() const { return build().legacy ? 500 : 499; }

    void startGame() {
        std::map<std::string, std::string> env = mWeston.clientEnvironment();
        env["SDL_AUDIODRIVER"] = "dummy";  // the disk driver says itself on standard error
        if (GetParam().onlyWayland) {
            env["DISPLAY"] = "";
            env["SDL_VIDEODRIVER"] = "";
        } else {
            env["SDL_VIDEODRIVER"] = "wayland";
        }
        launch(build(), {}, env);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(mWeston.waitForToplevel("Zorbalt", 30, mWindow)) << "no game window";
        mScale = mWindow.width / build().contentWidth;
        ASSERT_GE(mScale, 1) << "window " << mWindow.width << " x " << mWindow.height;
        // The compositor's keys come through the X window that shows its
        // output, and go to the window that took the last click: the
        // rifle's slot, selected already.
        ASSERT_TRUE(mDesktop->focus(mWeston.outputWindow())) << mDesktop->lastError();
        clickAt(32, kPanelTop + 32);
        pointAt(320, 19 + 176);
    }

    // The compositor follows the pointer over its output window before the press.
    void clickAt(int x, int y) {
        pointAt(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(mDesktop->click(screenX(x), screenY(y))) << mDesktop->lastError();
    }

    void pointAt(int x, int y) { EXPECT_TRUE(mDesktop->moveMouse(screenX(x), screenY(y))) << mDesktop->lastError(); }

    // Waits until the game window has that size, and follows it there.
    void waitForWindowSize(int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (mWeston.waitForToplevel("Zorbalt", 1, mWindow) && mWindow.width == width && mWindow.height == height)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "the window is " << mWindow.width << " x " << mWindow.height << ", not " << width << " x "
                      << height;
    }

    // Polls the screen until slot `slot` alone shows selected among 0 to 6,
    // compared with the sprite sheet's icons; false with the shares seen.
    bool waitForSelected(int slot, const std::string& name) {
        std::ostringstream seen;
        for (int attempt = 0; attempt < 50; ++attempt) {
            const Image shot = snap(name);
            bool ok = true;
            seen.str("");
            for (int s = 0; s < 7; ++s) {
                const int left = PanelArt::kCell * (s % 4), top = kPanelTop + PanelArt::kCell * (s / 4);
                const double share = SelectedShare(mArt, s, [&](int x, int y) {
                    return contentPixel(shot, left + x, top + y);
                });
                seen << " slot " << s << ": " << share;
                if (share >= 0) ok = ok && (s == slot ? share > 0.9 : share < 0.1);
            }
            if (ok) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ADD_FAILURE() << "slot " << slot << " not shown selected in " << name << ".png;" << seen.str();
        return false;
    }

    // Every content pixel of the panel's cells is a square of one colour.
    int blurredPixels(const Image& shot) const {
        int blurred = 0;
        for (int y = kPanelTop; y < contentHeight(); ++y)
            for (int x = 0; x < 4 * PanelArt::kCell; ++x) {
                const int sx = mWindow.x + x * mScale, sy = mWindow.y + y * mScale;
                for (int d = 1; d < mScale * mScale; ++d)
                    blurred += shot.at(sx + d % mScale, sy + d / mScale) != shot.at(sx, sy);
            }
        return blurred;
    }

    Weston mWeston;
    PanelArt mArt;
};

TEST_P(WaylandE2E, DrawsTakesInputSwitchesFullScreenAndQuits) {
    startGame();
    ASSERT_FALSE(HasFatalFailure());
    // x2 on this screen, as on X11.
    EXPECT_EQ(mScale, 2);
    EXPECT_EQ(mWindow.width, build().contentWidth * mScale);
    EXPECT_EQ(mWindow.height, contentHeight() * mScale);
    ASSERT_TRUE(waitForSelected(0, "start"));
    EXPECT_EQ(blurredPixels(snap("start")), 0);

    clickAt(128 + 32, kPanelTop + 32);
    EXPECT_TRUE(waitForSelected(2, "panel-click"));
    pointAt(320, 19 + 176);
    ASSERT_TRUE(mDesktop->key("2")) << mDesktop->lastError();
    EXPECT_TRUE(waitForSelected(1, "weapon-key"));

    // An alert over the game, answered with Enter; then the pointer crosses
    // the game window's frame, where SDL's focus on a destroyed window
    // would end the process, and a click gives the game its keys back.
    clickAt(29, 9);   // the game menu
    clickAt(66, 30);  // "About Zorbalt..."
    WindowGeometry about;
    ASSERT_TRUE(mWeston.waitForToplevel("Zorbalt - About box", 10, about)) << "no about box";
    ASSERT_TRUE(mDesktop->key("Return")) << mDesktop->lastError();
    EXPECT_TRUE(mWeston.waitForToplevelGone("Zorbalt - About box", 10)) << "the about box stayed";
    for (int x : {mWindow.width / 2, mWindow.width - 20, 20}) {
        for (int y : {-12, mWindow.height / 2}) {  // into the frame and out again
            EXPECT_TRUE(mDesktop->moveMouse(mWindow.x + x, mWindow.y + y)) << mDesktop->lastError();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    clickAt(64 + 32, kPanelTop + 32);  // slot 2, selected already
    EXPECT_TRUE(waitForSelected(1, "after-alert"));
    pointAt(320, 19 + 176);  // the compositor draws the pointer into the screenshots

    // Full screen: the largest whole-number scale, centred on black.
    const WindowGeometry windowed = mWindow;
    ASSERT_TRUE(mDesktop->key("F11")) << mDesktop->lastError();
    waitForWindowSize(kScreenWidth, kScreenHeight);
    const int fullScale = std::min(kScreenWidth / build().contentWidth, kScreenHeight / contentHeight());
    mScale = fullScale;
    mWindow.x += (kScreenWidth - build().contentWidth * fullScale) / 2;
    mWindow.y += (kScreenHeight - contentHeight() * fullScale) / 2;
    EXPECT_TRUE(waitForSelected(1, "full-screen"));
    const Image full = snap("full-screen");
    EXPECT_EQ(full.at(4, 4), (Rgb{0, 0, 0}));
    EXPECT_EQ(full.at(kScreenWidth - 5, kScreenHeight - 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(blurredPixels(full), 0);

    pointAt(320, 19 + 176);
    ASSERT_TRUE(mDesktop->key("alt+Return")) << mDesktop->lastError();
    waitForWindowSize(windowed.width, windowed.height);
    mScale = 2;
    EXPECT_TRUE(waitForSelected(1, "windowed-again"));

    pointAt(320, 19 + 176);
    ASSERT_TRUE(mDesktop->key("alt+q")) << mDesktop->lastError();
    EXPECT_EQ(waitForExit(), 0);
    const std::string output = programOutput();
    size_t at = 0;
    for (const std::string& line : kApplicationQuit) {
        at = output.find(line + "\n", at);
        EXPECT_NE(at, std::string::npos) << "no \"" << line << "\" in order";
        if (at == std::string::npos) break;
    }
    EXPECT_NE(output.find("CVideo::~CVideo -- destructor\n"), std::string::npos);
    EXPECT_EQ(programErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Both, WaylandE2E,
                         ::testing::Values(Case{&kCurrentBuild, false, "Current"},
                                           Case{&kLegacyBuild, false, "Legacy"},
                                           Case{&kCurrentBuild, true, "CurrentOnlyWayland"},
                                           Case{&kLegacyBuild, true, "LegacyOnlyWayland"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorbalt::e2e
