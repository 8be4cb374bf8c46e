// Where a new window goes: the largest whole-number scale whose window and
// frame fit the desktop's usable area, at the place it asks for moved
// inside, or centred there.
#include <gtest/gtest.h>

#include "platform/sdl/WindowFit.h"

namespace {

using zorbalt::platform::sdl::WindowFit;

TEST(WindowFitTest, ScaleAndPlaceFitTheUsableArea) {
    struct Case {
        const char* what;
        WindowFit::Area usable;
        const WindowFit::Frame* frame;  // null: the desktop does not tell
        int32 desktopHeight, chosen;
        bool centred;
        WindowFit expected;
    };
    const WindowFit::Frame decorated{37, 4, 4, 4};
    // The game's window: 640 x 499 asking for (100, 30), the playfield's 720
    // lines the basis.
    const Case cases[] = {
        {"1080 lines: twice", {0, 0, 1920, 1080}, nullptr, 1080, 0, false, {2, 200, 60, false}},
        {"1024 lines: once", {0, 0, 1280, 1024}, nullptr, 1024, 0, false, {1, 100, 30, false}},
        {"2160 lines: three times", {0, 0, 3840, 2160}, nullptr, 2160, 0, false, {3, 300, 90, false}},
        {"too narrow for twice", {0, 0, 1200, 1080}, nullptr, 1080, 0, false, {1, 100, 30, false}},
        {"a panel above: moved below it", {0, 32, 1920, 1048}, nullptr, 1080, 0, false, {2, 200, 82, false}},
        {"a real frame that fits: inside with it", {0, 32, 1920, 1048}, &decorated, 1080, 0, false,
         {2, 200, 78, false}},
        {"a real frame that does not fit lowers", {0, 50, 1920, 1030}, &decorated, 1080, 0, false,
         {1, 100, 87, false}},
        {"centred with its frame", {0, 32, 1920, 1048}, &decorated, 1080, 0, true, {2, 320, 73, false}},
        {"centred, nothing told", {0, 0, 1280, 1024}, nullptr, 1024, 0, true, {1, 320, 262, false}},
        {"a choice that fits is kept", {0, 0, 1280, 1024}, nullptr, 1024, 2, false, {2, 0, 26, false}},
        {"a choice too large is lowered", {0, 0, 1920, 1080}, nullptr, 1080, 3, false, {2, 200, 60, true}},
        {"a choice too large for the frame told", {0, 0, 1280, 1024}, &decorated, 1024, 2, false,
         {1, 100, 37, true}},
        {"a choice a little wider than the desktop is kept", {0, 0, 1279, 1024}, nullptr, 1024, 2, false,
         {2, 0, 26, false}},
        {"not even once: at the area's corner", {10, 20, 600, 400}, nullptr, 420, 0, false, {1, 10, 20, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFit::Request request{640, 499, 100, 30, c.centred, 720, c.chosen};
        const WindowFit fit = WindowFit::Choose(request, c.usable, c.desktopHeight, c.frame);
        EXPECT_EQ(fit.scale, c.expected.scale);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.lowered, c.expected.lowered);
    }
    // Without a basis, the largest scale that fits.
    const WindowFit largest = WindowFit::Choose({640, 499, 0, 0, true, 0, 0}, {0, 0, 3840, 2160}, 2160, nullptr);
    EXPECT_EQ(largest.scale, 4);
}

}  // namespace
