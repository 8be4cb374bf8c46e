/*
 * Feeds keys, clicks and pointer motion straight into an engine without a crowd and checks what
 * comes out. Keys and single-shot clicks become messages on the engine's port, which each test
 * drains and compares. Automatic fire posts nothing: it depends on the button and pointer state
 * that the mouse calls leave for weaponStep. Scrolling likewise reads the stored pointer in
 * tryScroll, then moves the view, the pointer and the composer's scroll values together.
 */
#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "tests/engine/EnginePort.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/TestMoteur.h"

namespace {

const uint32 kArm = FourCC("mArm");

TEST(Keys, EachKeyOfTheTablePostsItsSlot) {
    struct Case {
        unsigned long key;
        int32 slot;  // -1: nothing posted
    };
    // Both cases of a letter and its digit share a slot, and 27, the Escape key, shares slot 7
    // with '8'. 0xFFFFFFE9 is the byte 0xE9 widened with its sign, as happens to a character above
    // 127 held in a signed char; it must match nothing.
    const Case cases[] = {
        {'1', 0}, {'F', 0}, {'f', 0}, {'2', 1}, {'U', 1},  {'u', 1},  {'3', 2},  {'C', 2},
        {'c', 2}, {'4', 3}, {'R', 3}, {'r', 3}, {'5', 4},  {'E', 4},  {'e', 4},  {'6', 5},
        {'M', 5}, {'m', 5}, {'7', 6}, {'L', 6}, {'l', 6},  {'8', 7},  {27, 7},   {'9', -1},
        {' ', -1}, {'0', -1}, {'x', -1}, {0xFFFFFFE9ul, -1},
        // A function key with no window message to read reads scan code 0.
        {0x10, -1},
    };
    EnginePort port;
    TestMoteur engine(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine.keyDown(c.key);
        // Drained after each key, so that a stray message is blamed on the key that caused it.
        const std::vector<PortMessage> posted = port.drain();
        if (c.slot < 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            EXPECT_EQ(posted, (std::vector<PortMessage>{{kArm, c.slot, 0}}));
        }
    }
}

TEST(Keys, APanelRedrawIsAskedThroughThePort) {
    EnginePort port;
    TestMoteur engine(0);
    engine.redrawArme();
    EXPECT_EQ(port.drain(), (std::vector<PortMessage>{{FourCC("rdrw"), 0, 0}}));
}

TEST(Clicks, TheModeDecidesWhatAClickPosts) {
    struct Case {
        int32 mode;
        uint32 code;  // 0: nothing
    };
    const Case cases[] = {{CMoteur::kFusil, FourCC("mFuz")},   {CMoteur::kExplose, FourCC("mExp")},
                          {CMoteur::kElectro, FourCC("mElc")}, {CMoteur::kUzi, 0},
                          {CMoteur::kCoca, 0},                 {CMoteur::kRouleau, 0}};
    EnginePort port;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new engine for each mode, so that button and pointer state from the previous click
        // cannot satisfy the checks.
        TestMoteur engine(0);
        engine.mWeapon = c.mode;
        engine.mouseDown(700, 500);
        EXPECT_TRUE(engine.mButtonDown);
        EXPECT_FALSE(engine.mButtonUp);
        const std::vector<PortMessage> posted = port.drain();
        if (c.code == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            EXPECT_EQ(posted, (std::vector<PortMessage>{{c.code, 700, 500}}));
        }
        // The press point is not the pointer position.
        EXPECT_EQ(engine.mMouseX, 0);
    }
}

TEST(Clicks, AutomaticFireFollowsTheButtonAcrossTheViewEdge) {
    TestMoteur engine(0);
    engine.mWeapon = CMoteur::kUzi;
    // Runs one step and demands exactly one more shot, so a step that fired twice would also count
    // as a failure.
    auto fires = [&] {
        const uint32 before = engine.mShots;
        engine.weaponStep();
        return engine.mShots == before + 1;
    };
    engine.mouseMoved(300, 300, 0);
    EXPECT_FALSE(fires());
    engine.mouseDown(300, 300);
    EXPECT_TRUE(fires());
    // The last argument is the BeOS transit code: 0 entering, 1 inside, 2 leaving, 3 outside.
    // Leaving stops the fire but does not forget the button, so re-entering resumes it without a
    // new press.
    engine.mouseMoved(-2, 300, 2);  // left the view, button held
    EXPECT_FALSE(fires());
    engine.mouseMoved(1, 300, 0);  // back, still held
    EXPECT_TRUE(fires());
    engine.mouseMoved(-2, 300, 2);
    engine.mouseUp();  // released elsewhere in the window
    engine.mouseUp();  // a second release report is harmless
    // The release arrived while the pointer was outside, and it must still count: coming back must
    // not resume the fire.
    engine.mouseMoved(1, 300, 0);
    EXPECT_FALSE(fires());
    EXPECT_TRUE(engine.mButtonUp);
}

struct ScrollCase {
    const char* name;
    int32 scrollX, scrollY;
    int32 dx, dy;  // pointer in the view
    int frames;
    int32 x, y;  // view afterwards
};

TEST(Scroll, TheViewMovesTenPixelsAFrameWithinItsLimits) {
    // Each frame moves an axis by 10. From 600 the view goes to 610, 620 and 630, then stays there
    // for the remaining frames. The opening position 640, 360 lies beyond the 630 limit: it is not
    // pulled back, but once the view has moved left it cannot return there. The edge cases fix the
    // zones at up to 63 on the left, from 577 on the right and from 289 at the bottom.
    const ScrollCase cases[] = {
        {"start, right zone", 640, 360, 600, 100, 3, 640, 360},
        {"start, bottom zone", 640, 360, 300, 300, 3, 640, 360},
        {"start, left zone", 640, 360, 10, 100, 1, 630, 360},
        {"left zone, two frames", 640, 360, 10, 100, 2, 620, 360},
        {"right stops at 630", 600, 100, 600, 100, 6, 630, 100},
        {"down stops at 360", 100, 330, 100, 300, 6, 100, 360},
        {"corner: both axes at once", 300, 200, 10, 10, 1, 290, 190},
        {"not below 0", 10, 10, 0, 0, 3, 0, 0},
        {"left zone edge", 300, 200, 63, 100, 1, 290, 200},
        {"past the left zone", 300, 200, 64, 100, 1, 300, 200},
        {"right zone edge", 300, 200, 577, 100, 1, 310, 200},
        {"before the right zone", 300, 200, 576, 100, 1, 300, 200},
        {"bottom zone edge", 300, 200, 100, 289, 1, 300, 210},
        {"above the bottom zone", 300, 200, 100, 288, 1, 300, 200},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeComposer composer;
        TestMoteur engine(0);
        engine.mScrollX = c.scrollX;
        engine.mScrollY = c.scrollY;
        // The pointer is given in field coordinates, view origin plus offset. It has to move with
        // the view: at 640 + 10 = 650, one step left makes it 630 + 10 = 640. If it stayed at 650,
        // its offset would grow to 20 and it would drift out of the zone.
        engine.pointerAt(c.scrollX + c.dx, c.scrollY + c.dy);
        for (int i = 0; i < c.frames; ++i) engine.tryScroll();
        EXPECT_EQ(engine.mScrollX, c.x);
        EXPECT_EQ(engine.mScrollY, c.y);
        // The resting pointer keeps its place in the view.
        EXPECT_EQ(engine.mMouseX, c.x + c.dx);
        EXPECT_EQ(engine.mMouseY, c.y + c.dy);
        // The composer hears of the scroll only when the view moves; in a case that stays still,
        // its values remain at 0 and would not match.
        if (c.x != c.scrollX || c.y != c.scrollY) {
            EXPECT_EQ(composer.video().mScrollX, uint32(c.x));
            EXPECT_EQ(composer.video().mScrollY, uint32(c.y));
        }
    }
}

TEST(Scroll, NothingScrollsUnlessThePointerIsInsideTheView) {
    for (uint32 transit : {0u, 2u, 3u}) {
        FakeComposer composer;
        TestMoteur engine(0);
        engine.mScrollX = 300;
        engine.mScrollY = 200;
        // An offset of 5, 5 lies in the upper left corner zone, so with transit code 1 the view
        // would go to 290, 190. Only the code holds it back, and even 0, entering, is not enough.
        engine.pointerAt(305, 205, transit);
        engine.tryScroll();
        EXPECT_EQ(engine.mScrollX, 300) << transit;
        EXPECT_EQ(engine.mScrollY, 200) << transit;
        EXPECT_EQ(composer.video().mScrollX, 0u);
    }
}

}  // namespace
