#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/interface/Alert.h"
#include "platform/interface/Window.h"

namespace {

// No X server and no dummy driver: there is no display at all.
TEST(HeadlessTest, WindowsFailCleanlyWithOneLineAndAlertsReturnMinusOne) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);

    ::testing::internal::CaptureStderr();
    auto* window = new BWindow(BRect(0, 0, 99, 99), "Zorbalt", B_TITLED_WINDOW, B_NOT_RESIZABLE);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(window->InitCheck(), B_OK);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Zorbalt"), std::string::npos) << said;
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    // The window still works as a looper: it shows, quits and goes.
    window->Show();
    window->Lock();
    window->Quit();

    EXPECT_EQ((new BAlert("Zorbalt Error", "text", "OK"))->Go(), -1);
}

}  // namespace
