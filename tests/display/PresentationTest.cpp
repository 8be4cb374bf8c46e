// What the desktop is given for a window: the content through the colour
// map at a whole-number scale, only the changes sent after the first
// picture, and full screen with the content centred on black.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/interface/Bitmap.h"
#include "platform/interface/SystemColorMap.h"
#include "platform/sdl/ContentPlacement.h"
#include "platform/app/PortHooks.h"
#include "tests/display/DisplayTestWindows.h"

namespace {

using namespace zorbalt::platform::testing;
using zorbalt::platform::SystemColorMap;
using zorbalt::platform::sdl::ContentPlacement;

TEST(ContentPlacementTest, LargestWholeScaleCentredAndPointsMappedBack) {
    struct Case {
        int32 windowWidth, windowHeight;
        ContentPlacement expected;
    };
    // A 640 x 499 content, as the game's window.
    const Case cases[] = {
        {640, 499, {1, 0, 0}},      {1280, 998, {2, 0, 0}},    {1920, 1080, {2, 320, 41}},
        {1280, 1024, {2, 0, 13}},   {3840, 2160, {4, 640, 82}}, {1279, 997, {1, 319, 249}},
        {600, 400, {1, -20, -49}},  // the desktop made the window smaller than the content
    };
    for (const Case& c : cases) {
        const ContentPlacement p = ContentPlacement::Fit(640, 499, c.windowWidth, c.windowHeight);
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight));
        EXPECT_EQ(p.scale, c.expected.scale);
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        // Every pixel of a scaled square maps to its content pixel; the
        // black around the content maps outside it.
        EXPECT_EQ(p.ToContent(p.left, p.top), BPoint(0, 0));
        EXPECT_EQ(p.ToContent(p.left + 639 * p.scale + p.scale - 1, p.top + 498 * p.scale + p.scale - 1),
                  BPoint(639, 498));
        EXPECT_EQ(p.ToContent(p.left - 1, p.top - 1), BPoint(-1, -1));
        EXPECT_EQ(p.ToContent(p.left + 640 * p.scale, p.top), BPoint(640, 0));
        const ContentPlacement::Range v = p.Visible(c.windowWidth, c.windowHeight);
        EXPECT_GE(p.left + v.left * p.scale, 0);
        EXPECT_LT(p.left + (v.left - 1) * p.scale, 0);
        EXPECT_LE(p.left + v.right * p.scale, c.windowWidth);
        EXPECT_GT(p.left + (v.right + 1) * p.scale, c.windowWidth);
        EXPECT_GE(p.top + v.top * p.scale, 0);
        EXPECT_LE(p.top + v.bottom * p.scale, c.windowHeight);
    }
}

// A window whose one view shows a bitmap the test paints.
class PresentationTest : public ::testing::Test {
protected:
    // An odd width: no multiple of the bands or of the pixels converted
    // together, and surface rows off the cache lines.
    static constexpr int32 kWidth = 101, kHeight = 60;

    virtual int32 Scale() const { return 3; }

    void SetUp() override {
        portSettings().scale.store(Scale());
        window = new zorbalt_test::RecordingWindow(BRect(10, 10, 10 + kWidth - 1, 10 + kHeight - 1));
        portSettings().scale.store(0);
        ASSERT_EQ(window->InitCheck(), B_OK);
        view = new zorbalt_test::RecordingView(BRect(0, 0, kWidth - 1, kHeight - 1), "picture");
        window->Lock();
        window->AddChild(view);
        window->Show();
        window->Unlock();
        Paint(0, 0, kWidth, kHeight, [](int32 x, int32 y) { return uint8((x * 7 + y * 13) % 250 + 2); });
    }
    void TearDown() override {
        zorbalt_test::QuitWindow(window);
        portSettings().fullScreen.store(false);
    }

    template <typename F>
    void Paint(int32 left, int32 top, int32 right, int32 bottom, F colour) {
        for (int32 y = top; y < bottom; ++y)
            for (int32 x = left; x < right; ++x) bitmap.at(size_t(y) * kWidth + size_t(x)) = colour(x, y);
        DrawRows({{0, kHeight}});
        ASSERT_TRUE(Sync(window));
    }

    // Copies rows [first, second) of the bitmap for each pair, and only those.
    void DrawRows(std::initializer_list<std::pair<int32, int32>> rows) {
        BBitmap picture(BRect(0, 0, kWidth - 1, kHeight - 1), B_CMAP8);
        for (int32 y = 0; y < kHeight; ++y)
            std::copy_n(bitmap.begin() + y * kWidth, kWidth,
                        static_cast<uint8*>(picture.Bits()) + y * picture.BytesPerRow());
        window->Lock();
        for (const auto& [top, bottom] : rows) {
            const BRect part(0, float(top), kWidth - 1, float(bottom - 1));
            view->DrawBitmap(&picture, part, part);
        }
        window->Unlock();
    }

    // Compares what the desktop holds with the bitmap (or `picture`), scaled and placed.
    void ExpectPresented(int32 scale, int32 left, int32 top, const std::vector<uint8>* picture = nullptr) {
        const std::vector<uint8>& expectedPicture = picture != nullptr ? *picture : bitmap;
        std::vector<uint32> rgb;
        int32 width = 0, height = 0;
        ASSERT_TRUE(ReadPresentedPixels(window, rgb, width, height));
        ASSERT_GE(width, left + kWidth * scale);
        ASSERT_GE(height, top + kHeight * scale);
        int wrong = 0;
        for (int32 y = 0; y < height; ++y)
            for (int32 x = 0; x < width; ++x) {
                const int32 cx = (x - left) / scale, cy = (y - top) / scale;
                uint32 expected = 0;  // black around the content
                if (x >= left && y >= top && cx < kWidth && cy < kHeight) {
                    const rgb_color c = SystemColorMap()[expectedPicture[size_t(cy) * kWidth + size_t(cx)]];
                    expected = uint32(c.red) << 16 | uint32(c.green) << 8 | c.blue;
                }
                if (rgb[size_t(y) * size_t(width) + size_t(x)] != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " of " << width << " x " << height << ": " << std::hex
                                  << rgb[size_t(y) * size_t(width) + size_t(x)] << " for " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }

    std::vector<uint8> bitmap = std::vector<uint8>(size_t(kWidth) * kHeight, 0);
    zorbalt_test::RecordingWindow* window = nullptr;
    zorbalt_test::RecordingView* view = nullptr;
};

class PresentationScaleTest : public PresentationTest, public ::testing::WithParamInterface<int32> {
protected:
    int32 Scale() const override { return GetParam(); }
};

TEST_P(PresentationScaleTest, ChangedPixelsReachTheDesktopAtTheChosenScale) {
    const int32 scale = GetParam();
    EXPECT_EQ(DisplayScale(window), scale);
    ExpectPresented(scale, 0, 0);
    // Small changes far apart, at the edges and in one row only: each must
    // be sent, and nothing around them lost.
    Paint(0, 0, 1, 1, [](int32, int32) { return uint8(200); });
    Paint(kWidth - 3, 20, kWidth, 21, [](int32, int32) { return uint8(17); });
    Paint(40, kHeight - 1, 41, kHeight, [](int32, int32) { return uint8(99); });
    ExpectPresented(scale, 0, 0);
    Paint(0, 0, kWidth, kHeight, [](int32 x, int32 y) { return uint8((x + y) % 200 + 30); });
    ExpectPresented(scale, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PresentationScaleTest, ::testing::Values(1, 2, 3));

// Only the rows copies wrote are looked at again: every copy made before a
// picture reaches the desktop, and rows changed in the bitmap but not copied
// keep what was shown.
TEST_F(PresentationTest, EveryRowACopyWroteIsSentAndNoOther) {
    std::vector<uint8> shown = bitmap;
    auto change = [&](int32 y, uint8 colour, bool copied) {
        for (int32 x = 0; x < kWidth; ++x) {
            bitmap[size_t(y) * kWidth + size_t(x)] = colour;
            if (copied) shown[size_t(y) * kWidth + size_t(x)] = colour;
        }
    };
    change(0, 60, true);
    change(30, 61, false);
    change(kHeight - 1, 62, true);
    DrawRows({{0, 1}, {kHeight - 1, kHeight}});
    ASSERT_TRUE(Sync(window));
    ExpectPresented(3, 0, 0, &shown);
    // The same rows again, and a block that spans the one left out.
    change(0, 63, true);
    change(kHeight - 1, 64, true);
    DrawRows({{kHeight - 1, kHeight}, {0, 1}});
    DrawRows({{20, 40}});
    ASSERT_TRUE(Sync(window));
    ExpectPresented(3, 0, 0);
}

TEST_F(PresentationTest, FullScreenCentresTheContentOnBlackAndComesBack) {
    ASSERT_FALSE(IsFullScreen(window));
    SwitchFullScreen(window);
    ASSERT_TRUE(IsFullScreen(window));
    EXPECT_TRUE(portSettings().fullScreen.load()) << "the choice goes to the settings";
    ASSERT_TRUE(Sync(window));
    std::vector<uint32> rgb;
    int32 width = 0, height = 0;
    ASSERT_TRUE(ReadPresentedPixels(window, rgb, width, height));
    const ContentPlacement p = ContentPlacement::Fit(kWidth, kHeight, width, height);
    EXPECT_GT(p.scale, 3) << "the desktop is " << width << " x " << height;
    EXPECT_EQ(DisplayScale(window), p.scale);
    ExpectPresented(p.scale, p.left, p.top);
    Paint(50, 30, 60, 31, [](int32, int32) { return uint8(5); });
    ExpectPresented(p.scale, p.left, p.top);

    SwitchFullScreen(window);
    EXPECT_FALSE(IsFullScreen(window));
    EXPECT_FALSE(portSettings().fullScreen.load());
    ASSERT_TRUE(Sync(window));
    ExpectPresented(3, 0, 0);
}

// The player's choice from the settings, read when the game's window opens;
// an alert is never full screen.
TEST(PresentationSettingsTest, AWindowOpensFullScreenWhenChosenAndAnAlertNever) {
    portSettings().fullScreen.store(true);
    auto* window = new zorbalt_test::RecordingWindow(BRect(0, 0, 99, 59));
    auto* alertLike = new BWindow(BRect(0, 0, 99, 59), "alert", B_MODAL_WINDOW, B_NOT_RESIZABLE);
    portSettings().fullScreen.store(false);
    ASSERT_EQ(window->InitCheck(), B_OK);
    window->Lock();
    window->Show();
    window->Unlock();
    ASSERT_TRUE(Sync(window));
    EXPECT_TRUE(IsFullScreen(window));
    EXPECT_FALSE(IsFullScreen(alertLike));
    std::vector<uint32> rgb;
    int32 width = 0, height = 0;
    ASSERT_TRUE(ReadPresentedPixels(window, rgb, width, height));
    EXPECT_GT(width, 100);
    EXPECT_EQ(DisplayScale(window), ContentPlacement::Fit(100, 60, width, height).scale);
    zorbalt_test::QuitWindow(alertLike);
    zorbalt_test::QuitWindow(window);
}

TEST_F(PresentationTest, AHiddenWindowIsNotPresentedAndShowsItsLatestPictureWhenBack) {
    window->Lock();
    window->Hide();
    window->Unlock();
    ASSERT_TRUE(Sync(window));
    const uint64 before = PresentCount();
    Paint(0, 0, kWidth, kHeight, [](int32 x, int32) { return uint8(x + 40); });
    EXPECT_EQ(PresentCount(), before);
    window->Lock();
    window->Show();
    window->Unlock();
    ASSERT_TRUE(Sync(window));
    EXPECT_GT(PresentCount(), before);
    ExpectPresented(3, 0, 0);
}

}  // namespace
