// The game window and its views on the headless display, with a real
// engine that is not running: what the views hand to it is read back from
// the engine thread's port.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/bCApplication.h"
#include "display/bCEngineGate.h"
#include "display/bCViewEcran.h"
#include "display/bCWinEcran.h"
#include "engine/gCMoteur.h"
#include "platform/app/AppDefs.h"
#include "platform/interface/Bitmap.h"
#include "platform/interface/MenuBar.h"
#include "platform/testing/DisplayTestSeam.h"
#include "system/bCThread.h"
#include "tests/shell/ProgramFolder.h"
#include "video/bCVideo.h"

using namespace shelltest;
namespace seam = zorbalt::platform::testing;

namespace {

// Reads the button state the views leave in the engine.
struct EngineProbe : CMoteur {
    // The flag is atomic, so the test can read it while the window's thread writes it; callers
    // sync first, so that the event in question has been handled.
    bool buttonDown() const { return mButtonDown.load(); }
};

// One message as read from the port. A playfield click carries x and y in first and second; a key
// or panel cell carries its zero-based index and 0.
struct PortMessage {
    unsigned long code = 0;
    long first = 0, second = 0;
    bool operator==(const PortMessage&) const = default;
};

// A choice made by key or by panel cell; its first value counts from 0, so key "3" arrives as 2.
constexpr unsigned long kArm = FourCC("mArm");
constexpr unsigned long kFuz = FourCC("mFuz");
// Window row where the panel view starts, just below the playfield's last row, 371. Panel row y
// lies at window row 372 + y.
constexpr float kPanelTop = 372;

class WindowTest : public ::testing::Test {
protected:
    // The order matters: the application object is in place before the video makes the window, and
    // the gate opens last, once there are an engine and a port behind it. The engine object is
    // never run, so nothing but the test takes messages from the port.
    void SetUp() override {
        folder.copyAllData();
        app = std::make_unique<CApplication>();
        gApplication = app.get();
        gVideo = new CVideo;
        ASSERT_TRUE(gVideo->init());
        window = gVideo->mWindow;
        probe = new EngineProbe;
        gMoteur = probe;
        gThreadMoteur = new CThread;
        // The port comes with a thread; this one ends at once and leaves
        // the port to the test.
        ASSERT_TRUE(gThreadMoteur->init());
        ASSERT_TRUE(gThreadMoteur->launch([] {}, 1));
        CEngineGate::open(gMoteur);
    }
    // The globals are only cleared here, not deleted: resetting the application has already freed
    // what they point to.
    void TearDown() override {
        app.reset();  // closes the gate, frees the objects, quits the window
        gApplication = nullptr;
        gMoteur = nullptr;
        gVideo = nullptr;
        gThreadMoteur = nullptr;
    }

    // Everything the views posted to the engine since the last call.
    std::vector<PortMessage> posted() {
        // Without this wait the port could be drained before the window's thread has handled the
        // injected events, and their messages would turn up in a later call.
        EXPECT_TRUE(seam::Sync(window));
        std::vector<PortMessage> all;
        unsigned long code = 0, value = 0;
        void* data = nullptr;
        while (gThreadMoteur->receiveMessage(code, value, data)) {
            // The message's data pointer carries a plain number, such as the y of a click, so it
            // is turned back into an integer and not followed.
            all.push_back({code, static_cast<long>(value),
                           static_cast<long>(reinterpret_cast<intptr_t>(data))});
        }
        return all;
    }
    // Takes window coordinates: the playfield's top-left pixel is (0, 19) and the panel's is (0,
    // 372).
    void click(BPoint where) {
        seam::InjectMouseMove(window, where);
        seam::InjectMouseDown(window, where);
        seam::InjectMouseUp(window, where);
    }

    ProgramFolder folder;
    std::unique_ptr<CApplication> app;
    CWinEcran* window = nullptr;
    EngineProbe* probe = nullptr;
};

TEST_F(WindowTest, GeometryOfTheWindowViewsAndBitmaps) {
    // The frames are copied under the window's lock and compared after it is released. A missing
    // menu bar gives an empty rectangle and a failed expectation instead of a crash.
    ASSERT_TRUE(window->Lock());
    const BRect bounds = window->Bounds();
    const BRect playfield = window->mEcran1->Frame();
    const BRect panel = window->mEcran2->Frame();
    BView* bar = window->FindView("MainMenuBar");
    const BRect barFrame = bar != nullptr ? bar->Frame() : BRect();
    window->Unlock();

    EXPECT_NE(dynamic_cast<BMenuBar*>(bar), nullptr);
    EXPECT_EQ(barFrame.top, 0);
    // Both edges of a BRect belong to it, so rows 19 to 371 make 353 rows.
    EXPECT_EQ(playfield, BRect(0, 19, 640, 371));
#if ZORBALT_LEGACY
    // With inclusive edges this is 641 by 500 pixels. The playfield bitmap is 1281 pixels wide,
    // and its rows are padded to a multiple of four bytes: 1284.
    EXPECT_EQ(bounds, BRect(0, 0, 640, 499));
    EXPECT_EQ(panel, BRect(0, 372, 640, 499));
    EXPECT_EQ(window->mEcran1->mBitmapRect, BRect(0, 0, 1280, 720));
    EXPECT_EQ(window->mEcran2->mBitmapRect, BRect(0, 0, 640, 127));
    EXPECT_EQ(gVideo->mBytesPerRow[0], 1284u);
#else
    // Here the window is exactly 640 by 499 pixels. The panel view shows 127 rows, 372 to 498,
    // while its bitmap has 128, so the bitmap's last row stays out of sight.
    EXPECT_EQ(bounds, BRect(0, 0, 639, 498));
    EXPECT_EQ(panel, BRect(0, 372, 639, 498));
    EXPECT_EQ(window->mEcran1->mBitmapRect, BRect(0, 0, 1279, 719));
    EXPECT_EQ(window->mEcran2->mBitmapRect, BRect(0, 0, 639, 127));
    EXPECT_EQ(gVideo->mBytesPerRow[0], 1280u);
    EXPECT_EQ(gVideo->mBitsLength[0], 1280u * 720u);
    EXPECT_EQ(gVideo->mBitsLength[1], 640u * 128u);
#endif
    // Fresh bitmaps hold index 0 until the composer draws.
    const std::vector<uint8> zeros(gVideo->mBitsLength[0], 0);
    EXPECT_EQ(std::vector<uint8>(gVideo->mBits[0], gVideo->mBits[0] + gVideo->mBitsLength[0]), zeros);
}

TEST_F(WindowTest, RedrawShowsTheScrolledPlayfieldAndThePanelWithoutItsHiddenRow) {
    // Written as the composer writes: under each bitmap's lock.
    BBitmap* playfield = window->mEcran1->mBitmap;
    BBitmap* panel = window->mEcran2->mBitmap;
    ASSERT_TRUE(playfield->Lock());
    ASSERT_TRUE(panel->Lock());
    const uint32 stride0 = gVideo->mBytesPerRow[0];
    for (uint32 y = 0; y < 720; ++y) {
        // Each step in x or y changes the value, so a shift by one pixel shows. Bitmap pixel (0,
        // 0) holds 2 and (640, 360) holds 2 + 5560 % 200 = 162, which tells the two scroll
        // positions apart.
        for (uint32 x = 0; x < 1280; ++x) gVideo->mBits[0][y * stride0 + x] = uint8(2 + (x * 7 + y * 3) % 200);
    }
    const uint32 stride1 = gVideo->mBytesPerRow[1];
    // Rows 0 to 125 hold 5, row 126 holds 6 and the hidden row 127 holds 7, so a panel drawn one
    // row off is noticed.
    std::fill(gVideo->mBits[1], gVideo->mBits[1] + gVideo->mBitsLength[1], 5);
    std::fill(gVideo->mBits[1] + 126 * stride1, gVideo->mBits[1] + 127 * stride1, 6);
    std::fill(gVideo->mBits[1] + 127 * stride1, gVideo->mBits[1] + 128 * stride1, 7);
    panel->Unlock();
    playfield->Unlock();

    // The second position reaches the bitmap's last column: 640 + 639 = 1279.
    for (auto [sx, sy] : {std::pair{0u, 0u}, std::pair{640u, 360u}}) {
        SCOPED_TRACE(sx);
        gVideo->setScroll(sx, sy);
        gVideo->redraw(3);
        ASSERT_TRUE(seam::Sync(window));
        std::vector<uint8> pixels;
        int32 width = 0, height = 0;
        ASSERT_TRUE(seam::ReadWindowPixels(window, pixels, width, height));
#if ZORBALT_LEGACY
        ASSERT_EQ(width, 641);
        ASSERT_EQ(height, 500);
#else
        ASSERT_EQ(width, 640);
        ASSERT_EQ(height, 499);
#endif
        // The points include three corners of the visible playfield; view row 352 is window row 19
        // + 352 = 371, the last above the panel.
        for (auto [vx, vy] : {std::pair{0, 0}, std::pair{639, 0}, std::pair{17, 200}, std::pair{639, 352}}) {
            EXPECT_EQ(pixels[(19 + vy) * width + vx], gVideo->mBits[0][(sy + vy) * stride0 + sx + vx])
                << vx << "," << vy;
        }
        EXPECT_EQ(pixels[(kPanelTop + 0) * width + 10], 5);
        EXPECT_EQ(pixels[498 * width + 10], 6) << "the panel's last visible row is its row 126";
    }
}

TEST_F(WindowTest, PanelClicksActAsKeysOneToEight) {
    struct Cell {
        float x, y;
        std::vector<PortMessage> expected;
    };
    // The keys form two rows of four cells, 64 pixels square, and the index is column + 4 × row:
    // (64, 126) is column 1, row 1, so 5. From x = 256 on, a click posts nothing.
    const Cell cells[] = {
        {0, 0, {{kArm, 0, 0}}},     {255, 63, {{kArm, 3, 0}}}, {255, 64, {{kArm, 7, 0}}},
        {64, 126, {{kArm, 5, 0}}},  {256, 10, {}},             {639, 100, {}},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        click(BPoint(c.x, kPanelTop + c.y));
        EXPECT_EQ(posted(), c.expected);
    }
}

TEST_F(WindowTest, PlayfieldClicksAndKeysReachTheEngineInPlayfieldPixels) {
    // The scroll is added to the point within the view and the fraction is dropped: (100.7, 50.2)
    // becomes (740, 410).
    gVideo->setScroll(640, 360);
    click(BPoint(0, 19));  // the view's visible top-left pixel
    click(BPoint(100.7f, 19 + 50.2f));
    seam::InjectKeyDown(window, "3", 0);
    seam::InjectKeyDown(window, "\x10", B_F5_KEY);  // a function key, told by its scan code
    seam::InjectKeyDown(window, "\xC3\xA9", 0);     // a key whose first byte is above 0x7F
    // Five inputs but four messages, in the order of the input: the key with the high first byte
    // posts none.
    const std::vector<PortMessage> expected = {
        {kFuz, 640, 360}, {kFuz, 740, 410}, {kArm, 2, 0}, {kArm, 4, 0}};
    EXPECT_EQ(posted(), expected);
}

TEST_F(WindowTest, EveryReleaseInTheWindowFreesTheButton) {
    // The press is always in the playfield; the releases fall on the menu bar, on the panel and
    // back on the playfield.
    for (BPoint release : {BPoint(300, 5), BPoint(300, kPanelTop + 40), BPoint(300, 100)}) {
        SCOPED_TRACE(release.y);
        seam::InjectMouseMove(window, BPoint(300, 100));
        seam::InjectMouseDown(window, BPoint(300, 100));
        ASSERT_TRUE(seam::Sync(window));
        EXPECT_TRUE(probe->buttonDown());
        // Passing the button makes this a drag, with the button still held when the pointer leaves
        // the playfield.
        seam::InjectMouseMove(window, release, B_PRIMARY_MOUSE_BUTTON);
        seam::InjectMouseUp(window, release);
        ASSERT_TRUE(seam::Sync(window));
        EXPECT_FALSE(probe->buttonDown());
        // Throws away what this round posted, so that nothing piles up in the port.
        posted();
    }
}

TEST_F(WindowTest, AClosedGateKeepsEventsFromTheEngine) {
    CEngineGate::close();
    click(BPoint(50, 100));
    click(BPoint(10, kPanelTop + 10));
    EXPECT_EQ(posted(), std::vector<PortMessage>{});
    // The gate covers the button state as well as the messages: the playfield press must not set
    // the flag either.
    EXPECT_FALSE(probe->buttonDown());
}

TEST(ViewKeysTest, FirstKeyByteIsSignExtendedAndPanelCellsMapToKeys) {
    // The byte is widened as a signed 32-bit value: 0x80 is -128 and becomes 0xFFFFFF80, with no
    // higher bits set even where unsigned long has 64.
    const struct { char byte; unsigned long key; } keys[] = {
        {'1', 0x31}, {'\x1b', 0x1b}, {'\x7f', 0x7f}, {'\x80', 0xFFFFFF80}, {'\xe9', 0xFFFFFFE9},
        {'\xff', 0xFFFFFFFF}};
    for (const auto& k : keys) EXPECT_EQ(CViewEcran::keyCode(k.byte), k.key) << int(k.byte);

    // Cell edges fall at multiples of 64: (191, 127) is column 2, row 1, hence '7'. Right of the
    // four columns the answer is 0, for no key.
    const struct { long x, y; char key; } cells[] = {
        {0, 0, '1'}, {63, 63, '1'}, {64, 0, '2'}, {255, 63, '4'}, {255, 64, '8'},
        {0, 64, '5'}, {191, 127, '7'}, {256, 0, 0}, {300, 100, 0}};
    for (const auto& c : cells) EXPECT_EQ(CViewEcran::panelKeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
}

}  // namespace
