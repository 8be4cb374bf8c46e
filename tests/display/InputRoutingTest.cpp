/*
 * Feeds pointer, key and close-box input into a window and checks which hooks run, on which view,
 * and with which coordinates. The tests change views under the window's lock, inject input without
 * it, and wait on Sync before looking at what was recorded. Take empties a view's record as it
 * returns it, so a later expectation covers just the input since the last Take.
 */
#include <atomic>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interface/InterfaceDefs.h"
#include "platform/kernel/Kernel.h"
#include "tests/display/DisplayTestWindows.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt_test::HookCall;
using zorbalt_test::QuitWindow;
using zorbalt_test::RecordingView;
using zorbalt_test::RecordingWindow;

// Two views side by side in a 96 x 64 window; the right one is scrolled.
class InputRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new RecordingWindow(BRect(10, 10, 105, 73));
        ASSERT_EQ(window->InitCheck(), B_OK);
        left = new RecordingView(BRect(0, 0, 31, 31), "left");
        right = new RecordingView(BRect(32, 0, 63, 31), "right");
        window->Lock();
        window->AddChild(left);
        window->AddChild(right);
        // Moves the origin of the view's coordinates: window point (40, 5) becomes (40 - 32 + 100,
        // 5 + 200) = (108, 205) in this view.
        right->ScrollTo(100, 200);
        window->Show();
        window->Unlock();
    }
    void TearDown() override { QuitWindow(window); }

    RecordingWindow* window = nullptr;
    RecordingView* left = nullptr;
    RecordingView* right = nullptr;
};

TEST_F(InputRoutingTest, PointerMovesGiveEnteredInsideExitedInViewCoordinates) {
    InjectMouseMove(window, BPoint(5, 5));
    InjectMouseMove(window, BPoint(6, 7));
    InjectMouseMove(window, BPoint(40, 5));
    InjectMouseMove(window, BPoint(41, 6));
    InjectMouseMove(window, BPoint(80, 50));  // over no view
    ASSERT_TRUE(Sync(window));
    EXPECT_EQ(left->Take(), (std::vector<HookCall>{{"moved", {5, 5}, B_ENTERED_VIEW},
                                                   {"moved", {6, 7}, B_INSIDE_VIEW},
                                                   {"moved", {40, 5}, B_EXITED_VIEW}}));
    // The exit goes to the view being left, in its own coordinates even though the point is
    // outside it: (80 - 32 + 100, 50 + 200) = (148, 250).
    EXPECT_EQ(right->Take(), (std::vector<HookCall>{{"moved", {108, 205}, B_ENTERED_VIEW},
                                                    {"moved", {109, 206}, B_INSIDE_VIEW},
                                                    {"moved", {148, 250}, B_EXITED_VIEW}}));
}

TEST_F(InputRoutingTest, TheViewThatTookThePressKeepsItUntilRelease) {
    InjectMouseDown(window, BPoint(3, 4));
    InjectMouseMove(window, BPoint(40, 5), B_PRIMARY_MOUSE_BUTTON);
    InjectMouseMove(window, BPoint(200, 300), B_PRIMARY_MOUSE_BUTTON);  // outside the window
    InjectMouseUp(window, BPoint(-20, 500));
    ASSERT_TRUE(Sync(window));
    const std::vector<HookCall> leftCalls = left->Take();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(leftCalls.size(), 5u);
    EXPECT_EQ(leftCalls[0], (HookCall{"down", {3, 4}}));
    EXPECT_EQ(leftCalls[1], (HookCall{"moved", {40, 5}, B_EXITED_VIEW}));
    // The exit was already reported at (40, 5), so further moves during the hold count as outside
    // rather than as a second exit.
    EXPECT_EQ(leftCalls[2], (HookCall{"moved", {200, 300}, B_OUTSIDE_VIEW}));
    EXPECT_EQ(leftCalls[3], (HookCall{"up", {-20, 500}}));
    EXPECT_EQ(leftCalls[4], (HookCall{"message-up"})) << "the release also comes as a message";
    EXPECT_EQ(window->mouseUps.load(), 1);
    // The other view saw the pointer pass, nothing else.
    for (const HookCall& call : right->Take()) EXPECT_EQ(call.hook, "moved");

    // A release with no press anywhere still reaches the window.
    InjectMouseUp(window, BPoint(90, 60));
    ASSERT_TRUE(Sync(window));
    // The count runs on from the first release, so 2 means exactly one more.
    EXPECT_EQ(window->mouseUps.load(), 2);
    EXPECT_TRUE(left->Take().empty());
}

TEST_F(InputRoutingTest, KeysGoToTheFocusView) {
    InjectKeyDown(window, "a", 0x3c);
    ASSERT_TRUE(Sync(window));
    EXPECT_TRUE(left->Take().empty() && right->Take().empty()) << "no focus: no view gets keys";

    window->Lock();
    left->MakeFocus(true);
    window->Unlock();
    InjectKeyDown(window, "a", 0x3c);
    // A function key's text is the single byte B_FUNCTION_KEY; the key code tells F3 from the
    // others.
    const char f3[] = {char(B_FUNCTION_KEY), 0};
    InjectKeyDown(window, f3, B_F3_KEY);
    ASSERT_TRUE(Sync(window));
    EXPECT_EQ(left->Take(), (std::vector<HookCall>{{"key", {}, 0, "a", 0x3c}, {"key", {}, 0, f3, B_F3_KEY}}));

    window->Lock();
    right->MakeFocus(true);
    EXPECT_FALSE(left->IsFocus());
    EXPECT_EQ(window->CurrentFocus(), right);
    window->Unlock();
    // One character of two UTF-8 bytes, which must arrive in a single call.
    InjectKeyDown(window, "\xc3\xa9", 0x99);
    ASSERT_TRUE(Sync(window));
    EXPECT_TRUE(left->Take().empty());
    EXPECT_EQ(right->Take(), (std::vector<HookCall>{{"key", {}, 0, "\xc3\xa9", 0x99}}));
}

TEST(WindowQuitTest, TheCloseBoxAsksQuitRequestedAndQuitsOnTrue) {
    std::atomic<bool> destroyed{false};
    auto* window = new RecordingWindow(BRect(0, 0, 31, 31));
    window->destroyed = &destroyed;
    window->allowQuit = false;
    window->Show();
    InjectCloseBox(window);
    ASSERT_TRUE(Sync(window));
    EXPECT_EQ(window->quitRequests.load(), 1);
    EXPECT_FALSE(destroyed.load());

    // Changed only after Sync, so that the first request has already been answered with false.
    window->allowQuit = true;
    InjectCloseBox(window);
    // The window may be gone by now, so this polls the outside flag instead of calling Sync: at
    // most 400 x 5 ms = 2 s.
    for (int i = 0; i < 400 && !destroyed.load(); ++i) snooze(5000);
    EXPECT_TRUE(destroyed.load());
}

}  // namespace
