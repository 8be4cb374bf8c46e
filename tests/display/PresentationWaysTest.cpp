// Which way each window's picture takes to a real X server (Xvfb), with
// its shared memory and without (-extension MIT-SHM), seen on the screen
// itself; what the display does where no way works or the chosen scale does
// not fit; and what its waits do when the X connection cannot be waited on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/interface/Bitmap.h"
#include "platform/interface/SystemColorMap.h"
#include "platform/kernel/Kernel.h"
#include "platform/app/PortHooks.h"
#include "tests/display/DisplayTestWindows.h"
#include "tests/e2e/support/Desktop.h"
#include "tests/e2e/support/XServer.h"

#ifndef WAYS_WITHOUT_SHM
#define WAYS_WITHOUT_SHM 0
#endif

namespace {

using namespace zorbalt::platform::testing;
using zorbalt::e2e::Rgb;

// Too narrow for the game's window at twice its size, which the desktop's
// height alone would give it.
constexpr int kScreenW = 1200, kScreenH = 1080;
constexpr int kWidth = 640, kHeight = 499;
constexpr const char* kWay = WAYS_WITHOUT_SHM ? "sdl-surface" : "x11-shm";

// A view that shows a pattern of every colour.
class PatternView : public zorbalt_test::RecordingView {
public:
    PatternView() : RecordingView(BRect(0, 0, kWidth - 1, kHeight - 1), "pattern"), mBitmap(Bounds(), B_CMAP8) {
        auto* pixels = static_cast<uint8*>(mBitmap.Bits());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels[y * mBitmap.BytesPerRow() + x] = uint8((x * 7 + y * 13 + shift) % 256);
    }
    void Draw(BRect) override { DrawBitmap(&mBitmap, mBitmap.Bounds(), mBitmap.Bounds()); }
    static uint8 IndexAt(int x, int y) { return uint8((x * 7 + y * 13 + shift) % 256); }
    static constexpr int shift = 5;

private:
    BBitmap mBitmap;
};

class PresentationWaysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> extra;
        if (WAYS_WITHOUT_SHM) extra = {"-extension", "MIT-SHM"};
        std::string error;
        started = server.start(error, std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24", extra);
        // Before SDL starts: the display server reads them once.
        setenv("DISPLAY", server.displayName().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static void TearDownTestSuite() {
        StopDisplay();  // before the X server goes, or Xlib ends the process
        server.stop();
    }

    // The game's window size with the pattern, shown.
    zorbalt_test::RecordingWindow* OpenPattern(const char* title) {
        auto* window = new zorbalt_test::RecordingWindow(BRect(100, 30, 100 + kWidth - 1, 30 + kHeight - 1), title);
        EXPECT_EQ(window->InitCheck(), B_OK);
        window->Lock();
        window->AddChild(new PatternView);
        window->Show();
        window->Unlock();
        EXPECT_TRUE(Sync(window));
        return window;
    }

    // Every pixel of the window on the screen, at scale 1 from (left, top).
    static int WrongPixels(int left, int top) {
        zorbalt::e2e::Desktop desktop(server.displayName());
        zorbalt::e2e::Image shot;
        const std::string path = "/tmp/zorbalt-ways-" + std::to_string(getpid()) + ".png";
        if (!desktop.screenshot(path, shot)) return -1;
        std::remove(path.c_str());
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const rgb_color c = zorbalt::platform::SystemColorMap()[PatternView::IndexAt(x, y)];
                wrong += !(shot.at(left + x, top + y) == Rgb{c.red, c.green, c.blue});
            }
        return wrong;
    }

    static zorbalt::e2e::XServer server;
    static bool started;
};
zorbalt::e2e::XServer PresentationWaysTest::server;
bool PresentationWaysTest::started = false;

TEST_F(PresentationWaysTest, TheWindowTakesItsWayAndShowsEveryPixelAtTheScaleThatFits) {
    ASSERT_TRUE(started) << "Xvfb did not start";
    auto* window = OpenPattern("Zorbalt ways");
    EXPECT_EQ(PresentationOf(window), kWay);
    EXPECT_EQ(DisplayScale(window), 1) << "twice the size is wider than the desktop";
    const int left = 100, top = 30;  // its own place, at x1
    bool exact = false;
    for (int attempt = 0; attempt < 50 && !exact; ++attempt) {
        exact = WrongPixels(left, top) == 0;
        if (!exact) snooze(50000);  // the X server maps and draws the window
    }
    EXPECT_TRUE(exact) << WrongPixels(left, top) << " pixels differ";
    const DisplayWaits waits = DisplayWaitCounts();
    EXPECT_GT(waits.onX, 0u);
    EXPECT_EQ(waits.fallbacks, 0u);
    zorbalt_test::QuitWindow(window);
}

// The player's scale, from the command line or the settings, is lowered to
// one that fits, and said once; an alert never takes it.
TEST_F(PresentationWaysTest, AChosenScaleThatDoesNotFitIsLoweredWithOneLine) {
    ASSERT_TRUE(started) << "Xvfb did not start";
    portSettings().scale.store(3);
    ::testing::internal::CaptureStderr();
    auto* window = new zorbalt_test::RecordingWindow(BRect(0, 0, kWidth - 1, kHeight - 1), "Zorbalt scale");
    const std::string said = ::testing::internal::GetCapturedStderr();
    portSettings().scale.store(0);
    ASSERT_EQ(window->InitCheck(), B_OK);
    EXPECT_EQ(DisplayScale(window), 2);
    EXPECT_EQ(said, "zorbalt: the scale 3 does not fit the desktop (1200 x 1080 usable); shown at 2\n");
    zorbalt_test::QuitWindow(window);

    portSettings().scale.store(2);
    ::testing::internal::CaptureStderr();
    auto* small = new zorbalt_test::RecordingWindow(BRect(0, 0, 99, 59), "Zorbalt small");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a scale that fits is kept without a word";
    portSettings().scale.store(0);
    EXPECT_EQ(DisplayScale(small), 2);
    zorbalt_test::QuitWindow(small);
}

// A window manager tells the frame once the window is shown (here the
// test tells it, as one would): a scale with which window and frame do not
// fit is lowered then.
TEST_F(PresentationWaysTest, AFrameToldWhenTheWindowIsShownLowersAScaleThatNoLongerFits) {
    ASSERT_TRUE(started) << "Xvfb did not start";
    auto* window = new zorbalt_test::RecordingWindow(BRect(0, 0, 499, 479), "Zorbalt framed");
    ASSERT_EQ(window->InitCheck(), B_OK);
    ASSERT_EQ(DisplayScale(window), 2) << "960 lines and a title bar fit 1080";
    const std::string xprop = "DISPLAY=" + server.displayName() +
                              " xdotool search --name '^Zorbalt framed$' | head -1 | xargs -I{} xprop -id {}"
                              " -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS 4,4,150,4";
    ASSERT_EQ(std::system(xprop.c_str()), 0);
    snooze(200000);  // the property's notice reaches SDL
    window->Lock();
    window->Show();
    window->Unlock();
    ASSERT_TRUE(Sync(window));
    EXPECT_EQ(DisplayScale(window), 1) << "960 lines and a 154-line frame do not";
    zorbalt_test::QuitWindow(window);
}

// A desktop where nothing can show the picture is met as one without a
// display: the window fails with one line, and nothing runs unseen.
TEST_F(PresentationWaysTest, NoWayOfPresentingFailsTheWindowWithOneLine) {
    ASSERT_TRUE(started) << "Xvfb did not start";
    RefusePresentation(true);
    ::testing::internal::CaptureStderr();
    auto* refused = new BWindow(BRect(0, 0, 99, 99), "Zorbalt", B_TITLED_WINDOW, B_NOT_RESIZABLE);
    const std::string said = ::testing::internal::GetCapturedStderr();
    RefusePresentation(false);
    EXPECT_NE(refused->InitCheck(), B_OK);
    EXPECT_EQ(PresentationOf(refused), "none");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("zorbalt: cannot open the window \"Zorbalt\": no display", 0), 0u) << said;
    refused->Lock();
    refused->Quit();

    auto* window = OpenPattern("Zorbalt after");
    EXPECT_EQ(PresentationOf(window), kWay) << "the next window takes its way as ever";
    zorbalt_test::QuitWindow(window);
}

// A connection that can no longer be waited on: the waits go through SDL,
// and pictures and clicks go on as before.
TEST_F(PresentationWaysTest, WaitsFallBackToSdlAndTheWindowGoesOn) {
    ASSERT_TRUE(started) << "Xvfb did not start";
    auto* window = OpenPattern("Zorbalt waits");
    auto* view = static_cast<zorbalt_test::RecordingView*>(window->ChildAt(0));
    FailDisplayXWaits();
    zorbalt::e2e::Desktop desktop(server.displayName());
    const int left = 100, top = 30;
    view->Take();
    ASSERT_TRUE(desktop.click(left + 200, top + 100));
    bool clicked = false;
    for (int i = 0; i < 300 && !clicked; ++i) {
        for (const zorbalt_test::HookCall& call : view->Take()) clicked = clicked || call.hook == "down";
        if (!clicked) snooze(10000);
    }
    EXPECT_TRUE(clicked);
    ASSERT_TRUE(Sync(window));
    const DisplayWaits waits = DisplayWaitCounts();
    EXPECT_EQ(waits.fallbacks, 1u);
    EXPECT_GT(waits.inSdl, 0u);
    EXPECT_EQ(WrongPixels(left, top), 0);
    zorbalt_test::QuitWindow(window);
}

}  // namespace
