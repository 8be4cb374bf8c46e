/*
 * Alerts are answered here as a player would answer them, and the result of Go is checked against
 * the button that was used. Go blocks its caller, so in most tests it runs on a helper thread,
 * while the test thread finds the alert's window, injects keys or clicks and reads the answer from
 * a future. Input is handled on the window's own thread, so a Sync comes between an injection and
 * a check that nothing was answered. The layout test needs no window, and the last test answers
 * through a callback.
 */
#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "platform/interface/Alert.h"
#include "platform/interface/AlertWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/KernelRefusalSeam.h"
#include "tests/display/DisplayTestWindows.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt_test::QuitWindow;
using zorbalt_test::RecordingView;
using zorbalt_test::RecordingWindow;

// The async policy is required: a deferred call would start only at get(), so no window would ever
// appear to be answered. The future's destructor also waits for Go to return, so each alert needs
// an answer before its future goes out of scope.
std::future<int32> GoOnAThread(BAlert* alert) {
    return std::async(std::launch::async, [alert] { return alert->Go(); });
}

// True while Go is still blocked. That outcome costs the full 50 ms, while an answer ends the wait
// early.
bool Waiting(std::future<int32>& result) {
    return result.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
}

const char kReturn[] = {char(B_RETURN), 0};
const char kEscape[] = {char(B_ESCAPE), 0};

TEST(AlertTest, GoBlocksUntilAnsweredWhileOtherWindowsRunOn) {
    auto* game = new RecordingWindow(BRect(0, 0, 63, 63), "game");
    auto* gameView = new RecordingView(BRect(0, 0, 63, 63), "view");
    game->Lock();
    game->AddChild(gameView);
    // Keys go to the focus view, so the count of one event below depends on this.
    gameView->MakeFocus(true);
    game->Show();
    game->Unlock();

    std::future<int32> result =
        GoOnAThread(new BAlert("Zorbalt Error", "First line,\nsecond line", "Cancel", "Retry", "   OK   "));
    BWindow* alert = WaitForAlertWindow();
    ASSERT_NE(alert, nullptr);
    const AlertRecord record = AlertWindowRecord(alert);
    EXPECT_EQ(record.title, "Zorbalt Error");
    EXPECT_EQ(record.text, "First line,\nsecond line");
    EXPECT_EQ(record.buttons, (std::vector<std::string>{"Cancel", "Retry", "   OK   "}));
    EXPECT_STREQ(alert->Title(), "Zorbalt Error");

    // The game window goes on handling its input meanwhile.
    InjectKeyDown(game, "x", 0x9b);
    ASSERT_TRUE(Sync(game));
    EXPECT_EQ(gameView->Take().size(), 1u);

    InjectKeyDown(alert, kEscape, B_ESCAPE_KEY);  // three buttons: Escape does nothing
    ASSERT_TRUE(Sync(alert));
    EXPECT_TRUE(Waiting(result));
    InjectKeyDown(alert, kReturn, 0x9c);
    // Buttons count from 0 at the left, so the third of three is 2.
    EXPECT_EQ(result.get(), 2) << "Enter takes the rightmost button";
    QuitWindow(game);
}

// The low-memory moment the exception alert exists for: its window's thread
// cannot start. The window says so and Go returns -1 instead of waiting for
// an answer nothing could give; a plain window reports it through InitCheck.
TEST(AlertTest, AWindowWhoseThreadCannotStartReportsItAndItsAlertReturnsMinusOne) {
    ::testing::internal::CaptureStderr();
    zorbalt::kernel::testing::RefuseNextSpawns(1);
    std::future<int32> result = GoOnAThread(new BAlert("Zorbalt Exception", "text", "OK"));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(result.get(), -1);

    auto* window = new RecordingWindow(BRect(0, 0, 63, 63), "game");
    // Still B_OK before Show, so the failure below comes from starting the thread and not from
    // construction.
    ASSERT_EQ(window->InitCheck(), B_OK);
    zorbalt::kernel::testing::RefuseNextSpawns(1);
    window->Show();
    EXPECT_NE(window->InitCheck(), B_OK);
    EXPECT_TRUE(window->IsHidden());
    // Quit expects the window to be locked and deletes it, so the pointer is not used afterwards.
    window->Lock();
    window->Quit();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot start the window \"Zorbalt Exception\""), std::string::npos) << said;
    EXPECT_NE(said.find("cannot start the window \"game\""), std::string::npos) << said;
}

TEST(AlertTest, EscapeTakesTheOnlyButtonAndAClickTakesItsButton) {
    std::future<int32> only = GoOnAThread(new BAlert("About", "text", "    OK    ", nullptr, nullptr,
                                                     B_WIDTH_FROM_WIDEST, B_INFO_ALERT));
    BWindow* alert = WaitForAlertWindow();
    ASSERT_NE(alert, nullptr);
    InjectKeyDown(alert, kEscape, B_ESCAPE_KEY);
    EXPECT_EQ(only.get(), 0);

    std::future<int32> two = GoOnAThread(new BAlert("Question", "text", "No", "Yes"));
    auto* second = dynamic_cast<zorbalt::platform::AlertWindow*>(WaitForAlertWindow());
    ASSERT_NE(second, nullptr);
    const auto& box = second->Layout().buttons.at(0);
    // Three pixels in from the top left corner of button 0, "No", so a full click here must answer
    // 0.
    const BPoint inside(float(box.left + 3), float(box.top + 3));
    InjectMouseDown(second, inside);
    InjectMouseUp(second, BPoint(1, 1));  // released off the button: no answer
    ASSERT_TRUE(Sync(second));
    EXPECT_TRUE(Waiting(two));
    InjectMouseDown(second, inside);
    InjectMouseUp(second, inside);
    EXPECT_EQ(two.get(), 0);
}

TEST(AlertTest, ButtonWidthsFollowTheRule) {
    using zorbalt::platform::AlertLayout;
    const std::vector<std::string> labels{"A", "A much longer label"};
    auto widths = [&](button_width rule) {
        const AlertLayout layout = AlertLayout::Make("t", "text", labels, rule, B_INFO_ALERT);
        // Both edges belong to the button, hence the 1: left 10 and right 84 make 75 pixels.
        return std::make_pair(layout.buttons[0].right - layout.buttons[0].left + 1,
                              layout.buttons[1].right - layout.buttons[1].left + 1);
    };
    const auto usual = widths(B_WIDTH_AS_USUAL);
    const auto widest = widths(B_WIDTH_FROM_WIDEST);
    const auto fromLabel = widths(B_WIDTH_FROM_LABEL);
    // 75 is the least width under the usual rule: "A" alone needs less, as the last check shows,
    // and is widened to it.
    EXPECT_EQ(usual.first, 75);
    EXPECT_GT(usual.second, 75);
    EXPECT_EQ(widest.first, widest.second);
    EXPECT_EQ(widest.second, usual.second);
    EXPECT_LT(fromLabel.first, 75);
}

TEST(AlertTest, TheAnswererStandsInForThePlayer) {
    AlertRecord seen;
    SetAlertAnswerer([&](const AlertRecord& record) {
        seen = record;
        return int32(1);
    });
    // Go runs on the test's own thread here, so nothing could click a button: the 1 has to come
    // from the callback.
    EXPECT_EQ((new BAlert("Zorbalt Sound Error", "No sound", "Quit", "Continue"))->Go(), 1);
    // The callback holds a reference to the local record, so it is removed before that record goes
    // out of scope.
    SetAlertAnswerer(nullptr);
    EXPECT_EQ(seen.title, "Zorbalt Sound Error");
    EXPECT_EQ(seen.text, "No sound");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Quit", "Continue"}));
    EXPECT_EQ(WaitForAlertWindow(0), nullptr) << "no window was opened";
}

}  // namespace
