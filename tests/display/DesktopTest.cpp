// The display as a player meets it: a real X server (Xvfb), the pointer and
// keys from xdotool, and the screen read back from a screenshot.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interface/Alert.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/SystemColorMap.h"
#include "platform/kernel/Kernel.h"
#include "tests/display/DisplayTestWindows.h"

#ifndef DESKTOP_WIDTH
// One guard covers both sizes, so a build that sets the width has to set the height as well.
#define DESKTOP_WIDTH 1280
#define DESKTOP_HEIGHT 1024
#endif

namespace {

using namespace zorbalt::platform::testing;
using zorbalt_test::HookCall;
using zorbalt_test::QuitWindow;

constexpr int kScreenW = DESKTOP_WIDTH, kScreenH = DESKTOP_HEIGHT;
// The code carried by the menu item's message, and the one Receiver counts.
constexpr uint32 kGrafx = FourCC("gVog");

// A view that fills itself with one colour index, changed by clicks and keys.
class PaintView : public zorbalt_test::RecordingView {
public:
    // A BRect's edges are inclusive, so 0 to 639 by 0 to 479 makes a bitmap of 640 x 480 pixels,
    // one byte each.
    explicit PaintView(BRect frame) : RecordingView(frame, "paint"), mBitmap(BRect(0, 0, 639, 479), B_CMAP8) {}
    // Overwrites the whole bitmap, then draws it at once at its own size. The test's own calls
    // hold the window's lock, because the window's thread draws from the same bitmap.
    void Fill(uint8 index) {
        std::fill_n(static_cast<uint8*>(mBitmap.Bits()), mBitmap.BitsLength(), index);
        DrawBitmap(&mBitmap, mBitmap.Bounds(), mBitmap.Bounds());
    }
    // Repaints from the bitmap, so the last colour filled comes back when a part of the view is
    // uncovered, as after the menu closes.
    void Draw(BRect) override { DrawBitmap(&mBitmap, mBitmap.Bounds(), mBitmap.Bounds()); }
    // Records the press before painting, then turns the view blue. A test that wants another
    // colour afterwards has to fill the view again.
    void MouseDown(BPoint where) override {
        RecordingView::MouseDown(where);
        Fill(zorbalt::platform::NearestSystemIndex(0, 0, 255));
    }
    // Only a 'g' changes the picture; other keys are recorded and leave the colour as it was.
    void KeyDown(const char* bytes, int32 numBytes) override {
        RecordingView::KeyDown(bytes, numBytes);
        if (bytes[0] == 'g') Fill(zorbalt::platform::NearestSystemIndex(0, 255, 0));
    }

private:
    BBitmap mBitmap;
};

// A looper of its own as the menu item's target, so the message is handled in its thread while the
// test's thread reads the count; hence the atomic.
class Receiver : public BLooper {
public:
    void MessageReceived(BMessage* message) override {
        if (message->what == kGrafx) grafx.fetch_add(1);
    }
    std::atomic<int> grafx{0};
};

class DesktopTest : public ::testing::Test {
protected:
    // Starts Xvfb and points SDL at it, once for the suite. When that fails, server stays 0, which
    // the tests check first.
    static void SetUpTestSuite() {
        // Xvfb picks a free display number itself and tells it through a
        // pipe, so that tests running side by side never share a server.
        int channel[2];
        if (pipe(channel) != 0) return;
        const std::string size = std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24";
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test
            // Descriptor 3 is the one named to -displayfd below; the display number is written
            // there.
            dup2(channel[1], 3);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", size.c_str(), "-nolisten", "tcp", nullptr);
            // Reached only when Xvfb could not be started. _exit skips the exit handlers copied
            // from the test process, and the closing pipe tells the parent.
            _exit(127);
        }
        // With the parent's copy of the write end closed, a child that dies gives end of file at
        // once; otherwise poll would wait out its ten seconds.
        close(channel[1]);
        std::string number;
        pollfd ready{channel[0], POLLIN, 0};
        // Reads a byte at a time up to the newline, waiting at most ten seconds for each: "99" and
        // a newline become display ":99". End of file, a timeout or a failed fork also ends the
        // loop.
        while (pid > 0 && poll(&ready, 1, 10000) > 0) {
            char c = 0;
            if (read(channel[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(channel[0]);
        // A server that told no number is of no use: it is stopped and reaped, and server stays 0.
        if (pid > 0 && number.empty()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return;
        }
        server = pid;
        display = ":" + number;
        // Before SDL starts: the display server reads them once.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    static void TearDownTestSuite() {
        StopDisplay();  // before the X server goes, or Xlib ends the process
        if (server != 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }
    // xdotool finds the X server through the DISPLAY set in SetUpTestSuite, which the shell
    // inherits.
    static bool Xdotool(const std::string& arguments) { return Run("xdotool " + arguments + " >/dev/null 2>&1"); }

    // The screen's pixels, red-green-blue.
    static std::vector<uint8> Screenshot() {
        // The process id keeps test processes running side by side from overwriting each other's
        // picture.
        const std::string path = "/tmp/zorbalt-e2e-" + std::to_string(getpid()) + ".rgb";
        EXPECT_TRUE(Run("import -display " + display + " -window root -depth 8 rgb:" + path));
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8> pixels((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        // Raw pixels have no header: three bytes each, so 1280 x 1024 gives 3,932,160 bytes.
        EXPECT_EQ(pixels.size(), size_t(kScreenW) * kScreenH * 3);
        return pixels;
    }
    // The pixel at (2, 1) on a screen 1280 wide starts at byte (1280 + 2) * 3 = 3846. Past the end
    // of a short screenshot the answer is black, so a failed capture shows up as a wrong colour
    // and not as a read out of bounds.
    static rgb_color At(const std::vector<uint8>& shot, int x, int y) {
        const size_t i = (size_t(y) * kScreenW + size_t(x)) * 3;
        if (i + 2 >= shot.size()) return {0, 0, 0, 0};
        return {shot[i], shot[i + 1], shot[i + 2], 255};
    }
    // Alpha is left out, as the screenshot has none.
    static bool Same(rgb_color a, rgb_color b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
    // The views draw in palette indices, so the screen shows the palette's nearest colour, which
    // need not be the one asked for.
    static rgb_color MapColor(uint8 r, uint8 g, uint8 b) {
        return zorbalt::platform::SystemColorMap()[zorbalt::platform::NearestSystemIndex(r, g, b)];
    }

    static pid_t server;
    static std::string display;
};
pid_t DesktopTest::server = 0;
std::string DesktopTest::display;

// Waits until a condition holds (the desktop's events take their time).
template <typename F>
bool Eventually(F condition) {
    // Up to 300 tries 10 ms apart, about three seconds plus what the condition itself takes, and
    // one last try after the final pause.
    for (int i = 0; i < 300; ++i) {
        if (condition()) return true;
        snooze(10000);
    }
    return condition();
}

// One window goes through all the steps, and its colour carries the state between them: red at
// first, blue after a press, green after a 'g'. The menu checks rely on the green left by the step
// before, so the steps cannot be reordered freely.
TEST_F(DesktopTest, ClicksKeysMenusAndAlertsOnARealDesktop) {
    ASSERT_NE(server, 0) << "Xvfb did not start";
    auto* receiver = new Receiver;
    receiver->Run();
    auto* window = new zorbalt_test::RecordingWindow(BRect(100, 30, 739, 528), "Zorbalt e2e");
    ASSERT_EQ(window->InitCheck(), B_OK);
    auto* bar = new BMenuBar(BRect(0, 0, 640, 18), "MainMenuBar");
    auto* menu = new BMenu("Zorbalt");
    // The 'S' is the shortcut pressed further down as alt+s.
    auto* item = new BMenuItem("Grafx by Vog", new BMessage(kGrafx), 'S');
    item->SetTarget(receiver);
    item->SetMarked(true);
    menu->AddItem(item);
    bar->AddItem(menu);
    // The bar takes rows 0 to 18 and the view the 480 rows from 19 on, which together fill the
    // window's 640 x 499.
    auto* view = new PaintView(BRect(0, 19, 639, 498));
    window->Lock();
    window->AddChild(bar);
    window->AddChild(view);
    view->MakeFocus(true);
    view->Fill(zorbalt::platform::NearestSystemIndex(255, 0, 0));
    window->Show();
    window->Unlock();

    const int scale = DisplayScale(window);
    // The expected enlargement is the screen's height over 720, rounded, and at least 1: 1024
    // gives 1.42 and so 1, 1440 gives 2.
    EXPECT_EQ(scale, std::max(1, int(std::lround(kScreenH / 720.0))));
    EXPECT_EQ(PresentationOf(window), "x11-shm");
    // The window's place is enlarged along with its content: at scale 2 its corner lies at (200,
    // 60).
    const int originX = 100 * scale, originY = 30 * scale;
    auto screenX = [&](int x) { return originX + x * scale; };
    auto screenY = [&](int y) { return originY + y * scale; };

    ASSERT_TRUE(Sync(window));
    snooze(200000);  // the X server maps and draws the window
    std::vector<uint8> shot = Screenshot();
    EXPECT_TRUE(Same(At(shot, screenX(300), screenY(300)), MapColor(255, 0, 0)));
    // The far corner of the square of screen pixels that one content pixel fills; at scale 1 it is
    // the same pixel as above.
    EXPECT_TRUE(Same(At(shot, screenX(300) + scale - 1, screenY(300) + scale - 1), MapColor(255, 0, 0)));
    EXPECT_TRUE(Same(At(shot, screenX(300), screenY(5)), MapColor(216, 216, 216))) << "the menu bar";

    // A click, in content coordinates whatever the scale.
    view->Take();
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(screenX(200)) + " " + std::to_string(screenY(170)) + " click 1"));
    ASSERT_TRUE(Eventually([&] {
        for (const HookCall& call : view->Take()) {
            if (call.hook == "down") {
                // The view starts 19 rows down, so row 170 of the content is its row 151.
                EXPECT_EQ(call.where, BPoint(200, 151));
                return true;
            }
        }
        return false;
    }));
    EXPECT_TRUE(Eventually([&] { return window->mouseUps.load() >= 1; }));

    ASSERT_TRUE(Xdotool("type g"));
    ASSERT_TRUE(Eventually([&] {
        for (const HookCall& call : view->Take()) {
            if (call.hook == "key" && call.bytes == "g") return true;
        }
        return false;
    }));
    ASSERT_TRUE(Sync(window));
    shot = Screenshot();
    EXPECT_TRUE(Same(At(shot, screenX(400), screenY(400)), MapColor(0, 255, 0)));

    // A function key: its byte and its old scan code.
    ASSERT_TRUE(Xdotool("key F3"));
    ASSERT_TRUE(Eventually([&] {
        for (const HookCall& call : view->Take()) {
            if (call.hook == "key") {
                // Function keys share this one byte; the key code tells which of them was pressed.
                EXPECT_EQ(call.bytes, std::string(1, char(B_FUNCTION_KEY)));
                EXPECT_EQ(call.key, B_F3_KEY);
                return true;
            }
        }
        return false;
    }));

    // A press in the view, released far outside the window, still ends there.
    const int ups = window->mouseUps.load();
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(screenX(300)) + " " + std::to_string(screenY(300)) +
                        " mousedown 1 mousemove " + std::to_string(kScreenW - 5) + " " +
                        std::to_string(kScreenH - 5) + " mouseup 1"));
    // Exactly one more release: one lost or reported twice fails here.
    ASSERT_TRUE(Eventually([&] { return window->mouseUps.load() == ups + 1; }));
    bool viewSawRelease = false;
    for (const HookCall& call : view->Take()) viewSawRelease = viewSawRelease || call.hook == "up";
    EXPECT_TRUE(viewSawRelease);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(screenX(300)) + " " + std::to_string(screenY(300)) + " type g"));
    ASSERT_TRUE(Eventually([&] {
        for (const HookCall& call : view->Take()) {
            if (call.hook == "key" && call.bytes == "g") return true;
        }
        return false;
    }));  // the press painted the view blue; green again

    // The menu: open with a click, it shows below the bar; Escape closes it.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(screenX(12)) + " " + std::to_string(screenY(9)) + " click 1"));
    // Row 30 lies in the view, 11 rows below its top, so the point turns from green to the menu's
    // grey while the menu covers it.
    ASSERT_TRUE(Eventually([&] {
        return Same(At(Screenshot(), screenX(3), screenY(30)), MapColor(216, 216, 216));
    }));
    ASSERT_TRUE(Xdotool("key Escape"));
    // Green again shows both that the menu is gone and that the view's picture under it was
    // restored.
    ASSERT_TRUE(Eventually([&] {
        return Same(At(Screenshot(), screenX(3), screenY(30)), MapColor(0, 255, 0));
    }));
    ASSERT_TRUE(Xdotool("key alt+s"));
    // A count of exactly 1 also shows that opening the menu and leaving it with Escape chose
    // nothing.
    EXPECT_TRUE(Eventually([&] { return receiver->grafx.load() == 1; }));

    // An alert takes the keyboard, and gives it back when answered.
    std::future<int32> answer = std::async(std::launch::async, [] {
        // Go blocks until a button is pressed, so it runs in another thread while this one presses
        // the key.
        return (new BAlert("Zorbalt Error", "Unhandled Exception thrown,\ncatched in main()", "Cancel", "   OK   "))->Go();
    });
    BWindow* alert = WaitForAlertWindow();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(Sync(alert));
    snooze(200000);
    ASSERT_TRUE(Xdotool("mousemove 5 5"));  // keys must not just follow the pointer
    ASSERT_TRUE(Xdotool("key Return"));
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Buttons count from 0, so 1 is the OK button, the one Return presses.
    EXPECT_EQ(answer.get(), 1);
    snooze(200000);
    view->Take();
    ASSERT_TRUE(Xdotool("type q"));
    EXPECT_TRUE(Eventually([&] {
        for (const HookCall& call : view->Take()) {
            if (call.hook == "key" && call.bytes == "q") return true;
        }
        return false;
    })) << "the game window has the keyboard again";

    QuitWindow(window);
    QuitWindow(receiver);
}

// A mouse reporting far more often than the frames, over a window drawn at a
// game's pace: its reports may wait for the next frame, but every press
// arrives, after the motions before it, where the pointer last was.
TEST_F(DesktopTest, AFastPointerOverASteadyGameLosesNothingAndKeepsItsOrder) {
    ASSERT_NE(server, 0) << "Xvfb did not start";
    auto* window = new zorbalt_test::RecordingWindow(BRect(100, 30, 739, 509), "Zorbalt e2e fast pointer");
    ASSERT_EQ(window->InitCheck(), B_OK);
    // There is no menu bar here, so the view's coordinates are the content's own.
    auto* view = new PaintView(BRect(0, 0, 639, 479));
    window->Lock();
    window->AddChild(view);
    window->Show();
    window->Unlock();
    std::atomic<bool> playing{true};
    std::thread frames([&] {
        for (uint8 index = 0; playing.load(); ++index) {
            window->Lock();
            // Keeps the index between 20 and 219, and a different one from frame to frame, so the
            // whole picture changes each time.
            view->Fill(uint8(index % 200 + 20));
            window->Unlock();
            // About 25 frames a second, less the time spent drawing.
            snooze(40000);
        }
    });
    const int scale = DisplayScale(window);
    auto screen = [&](int x, int y) {
        return std::to_string(100 * scale + x * scale) + " " + std::to_string(30 * scale + y * scale);
    };
    snooze(400000);  // a few frames: a steady pace
    view->Take();
    std::string moves;
    // 61 places from (100, 100) to (340, 220), 3 ms apart, so a dozen or so can fall within one 40
    // ms frame. The click follows in the same command, with no new process started between the
    // last motion and the press.
    for (int i = 0; i <= 60; ++i) moves += "mousemove " + screen(100 + i * 4, 100 + i * 2) + " sleep 0.003 ";
    ASSERT_TRUE(Xdotool(moves + "click 1"));
    std::vector<HookCall> calls;
    auto pressed = [&] {
        return std::find_if(calls.begin(), calls.end(), [](const HookCall& c) { return c.hook == "down"; });
    };
    EXPECT_TRUE(Eventually([&] {
        // Kept across the tries, because the motions and the press may arrive in different
        // batches.
        for (HookCall& call : view->Take()) calls.push_back(call);
        return pressed() != calls.end();
    }));
    // The thread is joined before the ASSERT below can leave the test: destroying a std::thread
    // that is still joinable ends the program.
    playing = false;
    frames.join();
    const auto press = pressed();
    ASSERT_NE(press, calls.end());
    EXPECT_EQ(press->where, BPoint(340, 220)) << "the press where the pointer last was";
    // Left of every place in the view, so the first motion passes the order check.
    float lastX = -1;
    int moved = 0;
    for (auto call = calls.begin(); call != press; ++call) {
        if (call->hook != "moved") continue;
        ++moved;
        EXPECT_GE(call->where.x, lastX) << "motions in the order made";
        lastX = call->where.x;
    }
    EXPECT_GT(moved, 0);
    // 340 is 100 + 60 * 4, the end of the path: reports may be merged on the way, but the last
    // place has to arrive before the press.
    EXPECT_EQ(lastX, 340) << "the last motion before the press";
    QuitWindow(window);
}

}  // namespace
