// The real frame loop, stepped frame by frame with a scripted random source
// and a virtual clock. Every expected value below is worked out by hand from
// the game's rules for the script given.
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/RecordingApp.h"
#include "tests/engine/ScriptedInput.h"
#include "tests/engine/SoundStarts.h"
#include "tests/engine/TestMoteur.h"

namespace {

constexpr bigtime_t kS = ScriptedInput::kStart;

TEST(FrameClock, AFrameLasts40msFromItsStartAndAnOverlongOneIsFollowedAtOnce) {
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(600, 300, 1.0, 0.0);
    ScriptedInput input(engine);
    input.fill(0);
    const bigtime_t work[] = {5000, 39999, 40000, 55000, 0, 12000};
    for (uint32 f = 0; f < 6; ++f) input.workAt(f, work[f]);
    input.play(6);
    // Lost time is not made up: the frame after the 55 ms one has its full 40.
    EXPECT_EQ(input.frameStarts(),
              (std::vector<bigtime_t>{kS, kS + 40000, kS + 80000, kS + 120000, kS + 175000, kS + 215000}));
    EXPECT_EQ(input.waits(), (std::vector<bigtime_t>{35000, 1, 40000, 28000}));
}

// The idle delay drawn at the start is 15 s (just above in the current
// build, exactly in the legacy one), so the first idle sound comes in the
// first frame whose clock is more than 15 s after the last action: frame
// 376, at 15.04 s, not a whole second later. The next delay is drawn then.
TEST(IdleSounds, TheFirstComesOnceMoreThanTheDelayHasPassedSinceTheLastAction) {
#if ZORBALT_LEGACY
    const int firstDelay = 16384;          // 10 + 16384 * 10 / 32768 = 15
    const int fill = legacyDrawFor(1, 5);  // first pick 1; next delay 10 + 2 = 12 s
    const uint32 second = 376 + 301;       // first frame past 12 s
    const std::vector<int> ids = {8, 10};
#else
    const int firstDelay = 1073741824;     // 10 + 10 * 1073741824 / 2147483647 = 15.0000000023
    const int fill = drawFor(1, 13);       // next delay 10 + 10 * 1.5 / 13 = 11.1538 s
    const uint32 second = 376 + 279;       // first frame past 11.1538 s
    const std::vector<int> ids = {7, 10};  // a cycle's first pick is always 7
#endif
    const uint32 motion = 1;
    struct Case {
        const char* name;
        uint32 atFrame100;  // a command, the pointer motion, or 0: nothing
        std::vector<uint32> frames;
    };
    const Case cases[] = {
        {"no action", 0, {376, second}},
        {"a shot restarts the count", FourCC("mFuz"), {476}},
        {"a weapon choice restarts it", FourCC("mArm"), {476}},
        {"a redraw does not", FourCC("rdrw"), {376}},
        {"a pointer motion does not", motion, {376}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingApp app;
        TestMoteur engine(1);
        engine.nerd(0) = TestMoteur::living(600, 300, 1.0, 0.0);
        SoundStarts sounds(engine);
        ScriptedInput input(engine);
        input.draws({firstDelay});
        input.fill(fill);
        // Words 0 and 0: the rifle's slot, or a shot at (0, 0), far from the nerd.
        if (c.atFrame100 != 0 && c.atFrame100 != motion) input.commandAt(100, c.atFrame100);
        std::vector<uint32> at;
        std::vector<int> started;
        input.onFrame([&](uint32 frame) {
            if (c.atFrame100 == motion && frame == 99) engine.mouseMoved(800, 500, 1);
            if (frame == second - 1) input.draws({pickDraw(3, 5)});
            for (int id : sounds.since()) {
                if (id < 7 || id > 11) continue;
                at.push_back(frame);
                started.push_back(id);
            }
        });
        input.play(c.frames.back() + 30);
        EXPECT_EQ(at, c.frames);
        if (c.frames.size() > 1) {
            EXPECT_EQ(started, ids);
        }
    }
}

// The last death is noticed only once its frame has been drawn and waited
// out; then the end message, the closing sound and the pause, once.
TEST(GameEnd, TheLastDeathEndsTheLoopAfterItsFrameWithOneEndMessage) {
    RecordingApp app;
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(300, 300, 1.0, 0.0);
    engine.nerd(1) = TestMoteur::living(600, 300, 1.0, 0.0);
    engine.nerd(1).mElectrocuted = true;
    engine.nerd(1).mLife = 1;  // burns out in frame 0
    SoundStarts sounds(engine);
    ScriptedInput input(engine);
    input.fill(0);
    input.commandAt(2, FourCC("mFuz"), 310, 310);  // nerd 0, having walked 2 pixels
    std::vector<uint32> drawn;
    input.onFrame([&](uint32 frame) {
        drawn.push_back(frame);
        if (frame == 1) input.draws({pickDraw(3, 10)});  // the second cry, in frame 2
        sounds.since();
    });
    input.play(50);
    EXPECT_EQ(drawn, (std::vector<uint32>{0, 1, 2}));
    EXPECT_EQ(input.waits().size(), 3u);
    EXPECT_EQ(sounds.since(), std::vector<int>{1});
    EXPECT_EQ(input.pauses(), std::vector<bigtime_t>{6000000});
    EXPECT_EQ(app.drain(), (std::vector<AppMessage>{{FourCC("cEnd"), 200, 1}}));
}

// One script of commands through the loop, and the single sounds each frame
// starts: with sound on as the rules give them, with sound off none at all
// and no closing pause.
TEST(SoundIds, EachCommandAndShotStartsItsSoundsAndNothingWithSoundOff) {
    const uint32 arm = FourCC("mArm");
    const uint32 fuz = FourCC("mFuz");
    const std::vector<std::vector<int>> expected = {
        {0},      // loop start
        {4},      // weapon: automatic rifle (button up: no shot)
        {4},      // weapon: rifle
        {2, 12},  // a kill: the first cry of a cycle is 12
        {2, 15},  // a kill: the drawn cry 3
        {3},      // electrocution, a miss
        {2},      // explosive, a miss
        {},       // redraw
        {4, 22},  // the roller, and its sound in its first step
        {},       // still playing: not started again
        {2, 4},   // automatic rifle with the button held: fires in the same frame
        {2},
    };
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        RecordingApp app;
        TestMoteur engine(3);
        engine.nerd(0) = TestMoteur::living(700, 400, 1.0, 0.0);
        engine.nerd(1) = TestMoteur::living(900, 400, 1.0, 0.0);
        engine.nerd(2) = TestMoteur::living(100, 600, 1.0, 0.0);
        SoundStarts sounds(engine);
        engine.mSoundOn = soundOn;
        engine.mouseMoved(1100, 600, 1);  // in the view, off every edge zone
        ScriptedInput input(engine);
        input.fill(0);
        input.commandAt(1, arm, 1);
        input.commandAt(2, arm, 0);
        input.commandAt(3, fuz, 720, 410);  // nerd 0 has walked to 703
        input.commandAt(4, fuz, 920, 410);  // nerd 1 to 904
        input.commandAt(5, FourCC("mElc"), 100, 100);
        input.commandAt(6, FourCC("mExp"), 100, 100);
        input.commandAt(7, FourCC("rdrw"));
        input.commandAt(8, arm, 4);
        input.commandAt(10, arm, 1);
        std::vector<std::vector<int>> started;
        input.onFrame([&](uint32 frame) {
            // Frame 4's first draw is its death cry's: cry 3.
            if (frame == 3) input.draws({pickDraw(3, 10)});
            if (frame == 9) engine.mouseDown(1100, 600);
            started.push_back(sounds.since());
        });
        input.play(12);
        EXPECT_EQ(engine.mNerdsLeft, 1u);
        if (soundOn) {
            EXPECT_EQ(started, expected);
            EXPECT_EQ(sounds.since(), std::vector<int>{1});
            EXPECT_EQ(input.pauses(), std::vector<bigtime_t>{6000000});
        } else {
            EXPECT_EQ(started, std::vector<std::vector<int>>(12));
            EXPECT_TRUE(sounds.since().empty());
            EXPECT_TRUE(input.pauses().empty());
        }
    }
}

// The can is sprite 16, drawn every frame after the crowd at its place: the
// current build's falls 32 pixels a step from the top, the legacy one stays.
TEST(CanDrawing, TheCanIsDrawnEveryFrameWhereItIs) {
    FakeComposer composer;
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(100, 100, 1.0, 0.0);
    engine.mouseMoved(800, 500, 1);
    ScriptedInput input(engine);
    input.fill(0);
    input.commandAt(0, FourCC("mArm"), 5);
#if ZORBALT_LEGACY
    input.commandAt(8, FourCC("mArm"), 0);
#endif
    std::vector<int32> rows;  // where the can's top edge is, -1 when absent
    input.onFrame([&](uint32) {
        int32 row = -1;
        for (int32 y = 0; y < 720 && row < 0; ++y) {
            if (composer.sprite(800, y) == 16) row = y;
        }
        if (row >= 0) {
            EXPECT_NE(composer.sprite(799, row), 16);
            EXPECT_EQ(composer.sprite(863, row + 63), 16);
        }
        rows.push_back(row);
    });
    input.play(22);
#if ZORBALT_LEGACY
    std::vector<int32> expected(22, -1);
    for (size_t f = 0; f < 8; ++f) expected[f] = 0;
    EXPECT_EQ(engine.mShots, 0u);
#else
    // Step k leaves it at 32 k; step 21 (672 > 656) ends the run.
    std::vector<int32> expected(22, -1);
    for (size_t f = 0; f < 20; ++f) expected[f] = int32(32 * (f + 1));
    EXPECT_EQ(engine.mShots, 1u);
#endif
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(engine.mWeapon, CMoteur::kFusil);
}

// Blast 50 pixels left of and 20 above the centre: the corpse flies away at
// heading atan(0.4) (cos 0.92848, sin 0.37139) with speed 12, slowing by one
// a pass, and is painted where it stops, in the twelfth pass.
TEST(FlungCorpse, ItSlidesAwayFromTheBlastAndIsPaintedWhereItStops) {
    FakeComposer composer;
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(600, 400, 2.0, 0.0);
    engine.nerd(1) = TestMoteur::living(100, 100, 1.0, 0.0);
    ScriptedInput input(engine);
    input.fill(0);
    input.commandAt(0, FourCC("mExp"), 566, 396);
    struct Place {
        int32 x, y;
    };
    const Place expected[] = {{611, 404}, {621, 408}, {630, 411}, {638, 414}, {645, 416}, {651, 418},
                              {656, 420}, {660, 421}, {663, 422}, {665, 423}, {666, 423}, {666, 423}};
    input.onFrame([&](uint32 frame) {
        if (frame >= 12) return;
        SCOPED_TRACE(frame);
        const SNerd& corpse = engine.nerd(0);
        EXPECT_EQ(corpse.mX, expected[frame].x);
        EXPECT_EQ(corpse.mY, expected[frame].y);
        EXPECT_EQ(composer.sprite(corpse.mX, corpse.mY), 19);
        EXPECT_EQ(corpse.mSliding, frame < 11);
    });
    input.play(13);
    EXPECT_EQ(composer.background(666, 423), 19);
    EXPECT_EQ(composer.background(665, 423), -1);
}

// The crowd's draws in one frame, in order: the speed limit once, then for
// each living nerd in index order the turn test and, when it turns, the turn.
TEST(CrowdDraws, TheLimitIsDrawnOnceAFrameThenEachNerdsTurnInIndexOrder) {
    TestMoteur engine(3);
    engine.nerd(0) = TestMoteur::living(300, 300, 9.5, 0.3);
    engine.nerd(1) = TestMoteur::living(600, 300, 9.5, 1.0);
    engine.nerd(2) = TestMoteur::living(900, 300, 0.5, 2.0);
    ScriptedInput input(engine);
#if ZORBALT_LEGACY
    // No random turns: one draw a frame.
    input.draws({0, legacyDrawFor(4, 8), 0});  // idle delay; limits 9, then 5
    const size_t frame0 = 2;
    const double headings[] = {0.3, 1.0, 2.0};
    const int32 x2 = 898;  // whole part of 900 - 1.4565
#else
    input.draws({0,                                // idle delay
                 drawFor(4, 8),                    // limit 9
                 drawFor(8, 10), 0,                // nerd 0 turns by -0.5
                 drawFor(7, 10),                   // nerd 1 does not
                 2147483647, 2147483647,           // nerd 2 turns by +0.5
                 drawFor(0, 8), drawFor(0, 10), drawFor(0, 10), drawFor(0, 10)});  // limit 5, no turns
    const size_t frame0 = 7;
    const double headings[] = {0.3 - 0.5 + 6.283185308, 1.0, 2.5};
    const int32 x2 = 899;  // 900 + whole part of -1.4565
#endif
    input.onFrame([&](uint32 frame) {
        if (frame != 0) return;
        EXPECT_EQ(input.taken(), frame0);
        // Speeds against the limit 9; steps with the speed just set.
        EXPECT_DOUBLE_EQ(engine.nerd(0).mSpeed, 8.5);
        EXPECT_DOUBLE_EQ(engine.nerd(1).mSpeed, 8.5);
        EXPECT_DOUBLE_EQ(engine.nerd(2).mSpeed, 3.5);
        EXPECT_EQ(engine.nerd(0).mX, 308);
        EXPECT_EQ(engine.nerd(0).mY, 302);
        EXPECT_EQ(engine.nerd(1).mX, 604);
        EXPECT_EQ(engine.nerd(1).mY, 307);
        EXPECT_EQ(engine.nerd(2).mX, x2);
        EXPECT_EQ(engine.nerd(2).mY, 303);
        for (uint32 i = 0; i < 3; ++i) EXPECT_NEAR(engine.nerd(i).mHeading, headings[i], 1e-12) << i;
    });
    input.play(2);
    EXPECT_EQ(input.left(), 0u);
    EXPECT_DOUBLE_EQ(engine.nerd(0).mSpeed, 7.5);
    EXPECT_DOUBLE_EQ(engine.nerd(1).mSpeed, 7.5);
    EXPECT_DOUBLE_EQ(engine.nerd(2).mSpeed, 3.5);
}

}  // namespace
