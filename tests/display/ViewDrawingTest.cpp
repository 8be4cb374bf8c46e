/*
 * Draws a bitmap with known contents through a view and compares the window's pixels with values
 * worked out from the view's frame and scroll position. Pattern gives the colour expected at a
 * bitmap position, which spares the tests a second copy of the bitmap, and Read waits for the
 * window before fetching its pixels. The remaining tests check when DrawBitmap takes its pixels,
 * what an update paints, and how a resize is reported.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/interface/Bitmap.h"
#include "platform/interface/SystemColorMap.h"
#include "tests/display/DisplayTestWindows.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt_test::QuitWindow;
using zorbalt_test::RecordingView;
using zorbalt_test::RecordingWindow;

// Yields 2 to 251. A step right adds 7 and a step down 13, modulo 250, so a picture shifted by one
// pixel does not match. For (10, 20): 70 + 260 = 330, 330 % 250 = 80, plus 2 gives 82.
uint8 Pattern(int32 x, int32 y) { return uint8((x * 7 + y * 13) % 250 + 2); }

struct Picture {
    std::vector<uint8> pixels;
    int32 width = 0, height = 0;
    uint8 at(int32 x, int32 y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture Read(BWindow* window) {
    Picture picture;
    EXPECT_TRUE(Sync(window));
    EXPECT_TRUE(ReadWindowPixels(window, picture.pixels, picture.width, picture.height));
    return picture;
}

class ViewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new RecordingWindow(BRect(50, 50, 113, 97));  // 64 x 48
        ASSERT_EQ(window->InitCheck(), B_OK);
        // At 100 x 80 it is larger than the 64 x 48 window, so drawing it whole must be clipped.
        bitmap = std::make_unique<BBitmap>(BRect(0, 0, 99, 79), B_CMAP8);
        auto* bits = static_cast<uint8*>(bitmap->Bits());
        for (int32 y = 0; y < 80; ++y) {
            // Rows are stepped by BytesPerRow, since a bitmap's rows may be padded beyond its
            // width.
            for (int32 x = 0; x < 100; ++x) bits[y * bitmap->BytesPerRow() + x] = Pattern(x, y);
        }
    }
    void TearDown() override { QuitWindow(window); }

    RecordingWindow* window = nullptr;
    std::unique_ptr<BBitmap> bitmap;
};

// Every window pixel inside the view (and the window) shows the bitmap pixel
// at its view coordinate; every other pixel is untouched.
TEST_F(ViewDrawingTest, DrawBitmapIsClippedToWhatTheWindowShowsOfTheView) {
    struct Case {
        BRect frame;
        BPoint scroll;
    };
    const Case cases[] = {
        {BRect(8, 8, 39, 29), BPoint(0, 0)},     {BRect(8, 8, 39, 29), BPoint(10, 5)},
        {BRect(8, 8, 39, 29), BPoint(80, 70)},   // the bitmap ends inside the view
        {BRect(8, 8, 39, 29), BPoint(-5, -3)},   // the bitmap starts inside the view
        {BRect(8, 8, 39, 29), BPoint(300, 300)}, // nothing of the bitmap is visible
        {BRect(40, 30, 90, 70), BPoint(20, 10)}, // the view runs past the window
    };
    for (const Case& c : cases) {
        auto* view = new RecordingView(c.frame, "view");
        window->Lock();
        window->AddChild(view);
        window->Show();
        window->Unlock();
        // Taken with the view already showing, so its own background is part of what must stay
        // where no bitmap pixel lands.
        const Picture before = Read(window);
        window->Lock();
        view->ScrollTo(c.scroll);
        view->DrawBitmap(bitmap.get(), bitmap->Bounds(), bitmap->Bounds());
        window->Unlock();
        const Picture after = Read(window);
        for (int32 y = 0; y < after.height; ++y) {
            for (int32 x = 0; x < after.width; ++x) {
                // From window to view to bitmap position: with the frame's left at 8 and a scroll
                // of 10, window x 8 shows bitmap x 10. With a scroll of -5 it gives -5, off the
                // bitmap, whose first column then appears at x 13.
                const int32 bx = x - int32(c.frame.left) + int32(c.scroll.x);
                const int32 by = y - int32(c.frame.top) + int32(c.scroll.y);
                const bool shown = c.frame.Contains(BPoint(float(x), float(y))) && bx >= 0 && by >= 0 &&
                                   bx < 100 && by < 80;
                ASSERT_EQ(after.at(x, y), shown ? Pattern(bx, by) : before.at(x, y))
                    << "pixel " << x << "," << y << " scroll " << c.scroll.x << "," << c.scroll.y;
            }
        }
        // The view must be out of the window before it is deleted, and the next case needs a
        // window without it.
        window->Lock();
        window->RemoveChild(view);
        window->Unlock();
        delete view;
    }
}

TEST_F(ViewDrawingTest, DrawBitmapTakesThePixelsAtCallTime) {
    auto* view = new RecordingView(BRect(0, 0, 63, 47), "view");
    window->Lock();
    window->AddChild(view);
    window->Show();
    // Part of the bitmap into part of the view: source and destination differ.
    view->DrawBitmap(bitmap.get(), BRect(10, 20, 19, 29), BRect(0, 0, 9, 9));
    window->Unlock();
    // Pattern does not yield 1, so a pixel read from the bitmap after the call would show up
    // below.
    std::fill_n(static_cast<uint8*>(bitmap->Bits()), bitmap->BitsLength(), 1);
    const Picture picture = Read(window);
    for (int32 y = 0; y < 10; ++y) {
        for (int32 x = 0; x < 10; ++x) ASSERT_EQ(picture.at(x, y), Pattern(x + 10, y + 20));
    }
}

TEST_F(ViewDrawingTest, AnUpdatePaintsTheViewColourThenDraws) {
    auto* view = new RecordingView(BRect(0, 0, 31, 47), "view");
    window->Lock();
    view->SetViewColor(255, 255, 255);
    window->AddChild(view);
    window->Show();
    window->Unlock();
    const Picture picture = Read(window);
    EXPECT_EQ(picture.at(0, 0), zorbalt::platform::kSystemWhiteIndex);
    // A BRect includes its right and bottom edges, so (31, 47) is the view's last pixel and column
    // 32 the first beyond it.
    EXPECT_EQ(picture.at(31, 47), zorbalt::platform::kSystemWhiteIndex);
    EXPECT_EQ(picture.at(32, 0), zorbalt::platform::kSystemBlackIndex) << "outside the view";

    // A resize reaches FrameResized on the window's thread.
    window->Lock();
    view->ResizeTo(20, 10);
    window->Unlock();
    ASSERT_TRUE(Sync(window));
    const auto calls = view->Take();
    ASSERT_FALSE(calls.empty());
    // Looks at the last call, as others may have been recorded before the resize.
    EXPECT_EQ(calls.back().hook, "resized");
    // Here the point holds the new width and height, not a position; by BRect's counting, 20 and
    // 10 mean 21 x 11 pixels.
    EXPECT_EQ(calls.back().where, BPoint(20, 10));
    EXPECT_EQ(view->Bounds(), BRect(0, 0, 20, 10));
}

}  // namespace
