/*
 * Fires the weapons directly at a hand-placed crowd, without the frame loop, so that the effect of
 * single calls can be checked exactly. The rifle, the explosive and the electrocution act at once
 * on the point given. The roller and the can are armed by changementArme, which fixes their start
 * from the pointer and the scroll, so both must be set before it; step calls then move them (the
 * can in the current build only) until the weapon is the rifle again. Random places come from a
 * scripted draw or a generator seeded twice alike. The last tests check the panel's modes and
 * icons.
 */
#include <bit>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "tests/engine/FakeComposer.h"
#include "tests/engine/ScriptedInput.h"
#include "tests/engine/TestMoteur.h"

namespace {

// Must keep these nine decimals: the headings are compared to within 1e-12, and a more exact pi is
// about 4e-10 smaller.
constexpr double kPi = 3.141592654;

// A nerd spans 32 pixels from its corner, so (120, 120) lies in both: 100..131 and 110..141. The
// one passed over is frightened as after a miss.
TEST(Rifle, KillsOnlyTheLowestIndexUnderThePointAndScaresTheOther) {
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(100, 100, 3.0, 0.0);
    engine.nerd(1) = TestMoteur::living(110, 110, 0.0, 0.0);
    engine.tirFusil(120, 120);
    EXPECT_EQ(engine.nerd(0).mLife, 0);
    EXPECT_EQ(engine.nerd(0).mSpeed, 0.0);
    EXPECT_EQ(engine.nerd(0).mCorpse, 0);
    EXPECT_EQ(engine.nerd(1).mLife, 10);
    EXPECT_EQ(engine.nerd(1).mSpeed, 4.0);
    // Away from the shot: the shot is up-left of its centre (126, 126).
    EXPECT_NEAR(engine.nerd(1).mHeading, std::atan2(-6.0, -6.0) + kPi, 1e-12);
    EXPECT_EQ(engine.mShots, 1u);
    EXPECT_EQ(engine.mNerdsLeft, 1u);
    EXPECT_TRUE(engine.mScoreChanged);
}

// The distance is taken on each axis from the nerd's centre, 16 pixels in from its corner: 388 +
// 16 = 404 = 500 - 96 and 580 + 16 = 596 = 500 + 96, both limits included. Being too far on one
// axis is enough to stay calm.
TEST(Rifle, AMissCountsAShotAndScaresNerdsWithin96PixelsOfTheCentre) {
    struct Case {
        int32 x, y;
        bool scared;
    };
    // Shot at (500, 500): scared when 388 <= x <= 580 and 388 <= y <= 580.
    const Case cases[] = {{388, 388, true}, {580, 580, true},   {450, 450, true},
                          {387, 500, false}, {581, 500, false}, {500, 387, false}, {500, 581, false}};
    TestMoteur engine(7);
    for (uint32 i = 0; i < 7; ++i) engine.nerd(i) = TestMoteur::living(cases[i].x, cases[i].y, 2.0, 0.0);
    engine.tirFusil(500, 500);
    EXPECT_EQ(engine.mShots, 1u);
    EXPECT_EQ(engine.mNerdsLeft, 7u);
    for (uint32 i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].x << "," << cases[i].y);
        EXPECT_EQ(engine.nerd(i).mSpeed, cases[i].scared ? 12.0 : 2.0);
    }
}

TEST(Rifle, AScaredNerdFleesFasterButAtLeastAt12) {
    // Speed before and after. A moving nerd gets 1.5 times its speed, raised to 12 if less: 2
    // gives 3, so 12, while 10 gives 15. A nerd at rest is the exception and starts at 4.
    const double cases[][2] = {{0.0, 4.0}, {2.0, 12.0}, {8.0, 12.0}, {10.0, 15.0}, {20.0, 30.0}};
    for (const auto& c : cases) {
        TestMoteur engine(1);
        engine.nerd(0) = TestMoteur::living(200, 200, c[0], 0.0);
        // The nerd's centre is (216, 216), so the shot is level with it and 44 pixels away:
        // outside its 32-pixel body, but near enough to scare it.
        engine.tirFusil(260, 216);  // to its right: it flees left
        EXPECT_EQ(engine.nerd(0).mSpeed, c[1]) << c[0];
        EXPECT_NEAR(engine.nerd(0).mHeading, kPi, 1e-12);
    }
}

// Unlike the rifle's fright, the area is even around the nerd's corner, not its centre: 600 - 112
// = 488 and 600 + 112 = 712.
TEST(Explosive, KillsAndFlingsEveryLivingNerdInTheArea) {
    struct Case {
        int32 x, y;
        bool dies;
    };
    // Blast at (600, 400): nerds with x in 488..712 and y in 288..512.
    const Case cases[] = {{488, 288, true},  {712, 512, true},  {600, 400, true},  {487, 400, false},
                          {713, 400, false}, {600, 287, false}, {600, 513, false}};
    TestMoteur engine(7);
    for (uint32 i = 0; i < 7; ++i) engine.nerd(i) = TestMoteur::living(cases[i].x, cases[i].y, 0.0, 0.0);
    // Fixes the cry picks, so that the bits counted below are the same in every run. The picks are
    // recorded even with the sound off.
    seedBoth(9);
    engine.tirExplose(600, 400);
    EXPECT_EQ(engine.mShots, 1u);
    EXPECT_EQ(engine.mNerdsLeft, 4u);
    EXPECT_EQ(std::popcount(engine.mAhPlayed), 3);  // one death cry pick each
    for (uint32 i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].x << "," << cases[i].y);
        const SNerd& n = engine.nerd(i);
        EXPECT_EQ(n.mLife == 0, cases[i].dies);
        // A survivor's 0 is also what a rifle kill leaves, so mCorpse alone does not tell the
        // living from the dead.
        EXPECT_EQ(n.mCorpse, cases[i].dies ? 1 : 0);
        EXPECT_EQ(n.mSpeed, cases[i].dies ? 4.0 : 0.0);
    }
}

// The click toggles the hold, and both the taking and the releasing click cost a point: 10, 9, 8.
// Speed is lost on the first one.
TEST(Electrocution, ASecondClickReleasesAndTakesAnotherPoint) {
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(100, 100, 5.0, 0.0);
    engine.nerd(1) = TestMoteur::living(300, 300, 5.0, 0.0);
    engine.nerd(1).mLife = 1;
    engine.electrocuter(110, 110);
    EXPECT_TRUE(engine.nerd(0).mElectrocuted);
    EXPECT_EQ(engine.nerd(0).mLife, 9);
    EXPECT_EQ(engine.nerd(0).mSpeed, 0.0);
    EXPECT_EQ(engine.nerd(0).mCorpse, -6);
    engine.electrocuter(110, 110);
    EXPECT_FALSE(engine.nerd(0).mElectrocuted);
    EXPECT_EQ(engine.nerd(0).mLife, 8);

    engine.electrocuter(300, 300);  // one point left: dies at once
    EXPECT_EQ(engine.nerd(1).mLife, 0);
    EXPECT_EQ(engine.mNerdsLeft, 1u);
    engine.electrocuter(900, 600);  // a miss still counts
    EXPECT_EQ(engine.mShots, 4u);
}

// Chooses the roller with the pointer outside the view and counts its steps.
int rollerSteps(TestMoteur& engine) {
    engine.changementArme(4);
    int steps = 0;
    // The end of the run shows only in the weapon changing back. The cap makes a roller that never
    // ends fail on its count instead of hanging the test.
    while (engine.mWeapon == CMoteur::kRouleau && steps < 1000) {
        engine.avanceRouleau();
        ++steps;
    }
    return steps;
}

TEST(Roller, CrossesTheViewAndCountsOneShotAtTheEnd) {
    struct Case {
        int32 scrollX;
        int steps;
    };
    // The roller starts at the view's left edge, and the length of its run depends on the scroll:
    // with the view at 640 it takes 8 steps fewer than at 0.
    for (const Case c : {Case{640, 73}, Case{0, 81}}) {
        SCOPED_TRACE(c.scrollX);
        TestMoteur engine(0);
        engine.mScrollX = c.scrollX;
        engine.mScrollY = 360;
        engine.pointerAt(700, 500, 3);
        EXPECT_EQ(rollerSteps(engine), c.steps);
        EXPECT_EQ(engine.mShots, 1u);
        EXPECT_EQ(engine.mWeapon, CMoteur::kFusil);
    }
}

TEST(Roller, RunsOverOneNerdPerStepUnderEitherProbe) {
    TestMoteur engine(3);
    engine.mScrollX = 0;
    engine.mScrollY = 0;
    engine.pointerAt(100, 264);  // row 200
    engine.changementArme(4);
    // The probe points worked out below hold for row 200 only, hence the stop here if the row
    // differs.
    ASSERT_EQ(engine.mRouleauY, 200);
    engine.nerd(0) = TestMoteur::living(40, 240, 3.0, 0.0);  // under P2 (64, 264)
    engine.nerd(1) = TestMoteur::living(20, 220, 3.0, 0.0);  // under P1 (32, 232)
    engine.nerd(2) = TestMoteur::living(500, 500, 3.0, 0.0);
    // Both nerds are under a probe already, but a step kills one at most. Index 0 goes first
    // although it is under the second probe; nerd 1 has to wait for the next step.
    engine.avanceRouleau();
    EXPECT_EQ(engine.nerd(0).mLife, 0);
    EXPECT_EQ(engine.nerd(0).mCorpse, 2);
    EXPECT_EQ(engine.nerd(0).mSpeed, 0.0);
    EXPECT_EQ(engine.nerd(1).mLife, 10);
    engine.avanceRouleau();
    EXPECT_EQ(engine.nerd(1).mLife, 0);
    EXPECT_EQ(engine.mShots, 0u);  // counted only when the run ends
}

// A random row is drawn (one draw, here giving 100) when the pointer is not
// in the view or its row is too low; a row above the field is taken as too
// low as well, since the roller is drawn there without clipping.
TEST(Roller, TheRowComesFromThePointerInsideTheView) {
    struct Case {
        int32 mouseY;
        uint32 transit;
        int32 scrollY;
        int32 row;
        size_t draws;
    };
    // A pointer row above 64 has 64 taken off, while one up to 64 is used as it is, so 64 gives 64
    // but 65 gives 1. The last row accepted is 656. A random row is draw + view y - 64: 100 + 360
    // - 64 = 396, or 36 with the view at 0.
    const Case cases[] = {
        {300, 1, 360, 236, 0}, {50, 1, 360, 50, 0},   {64, 1, 360, 64, 0},   {65, 1, 360, 1, 0},
        {656, 1, 360, 592, 0}, {657, 1, 360, 396, 1}, {300, 3, 360, 396, 1}, {300, 3, 0, 36, 1},
        {-5, 1, 360, 396, 1},  {-5, 1, 0, 36, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouseY << " transit " << c.transit << " view y " << c.scrollY);
        TestMoteur engine(0);
        ScriptedInput input(engine);
        input.draws({drawInto(100, 288)});
        engine.mScrollX = 640;
        engine.mScrollY = c.scrollY;
        engine.pointerAt(700, c.mouseY, c.transit);
        engine.changementArme(4);
        EXPECT_EQ(engine.mRouleauX, 640);
        EXPECT_EQ(engine.mRouleauY, c.row);
        EXPECT_EQ(input.taken(), c.draws);
    }
}

TEST(Roller, TheRandomRowIsDrawnAsTheBuildDid) {
    for (unsigned seed : {1u, 77u, 4242u}) {
        TestMoteur engine(0);
        engine.mScrollY = 100;
        engine.pointerAt(0, 0, 3);
        // The same seed is set again before the engine draws, so the expected row and the engine's
        // use the same first number. No other draw may come in between.
        seedBoth(seed);
#if ZORBALT_LEGACY
        // Whole-number arithmetic: the largest draw, 32767, gives 287, so 288 itself is not
        // reached.
        const int32 expected = legacy_rand() * 288 / 32768 + 100 - 64;
#else
        // The cast drops the fraction before the view offset is added; rounding instead would
        // shift some rows by one.
        const int32 expected = static_cast<int32>(std::rand() / 2147483647.0 * 288) + 100 - 64;
#endif
        seedBoth(seed);
        engine.changementArme(4);
        EXPECT_EQ(engine.mRouleauY, expected) << seed;
    }
}

#if !ZORBALT_LEGACY
TEST(Can, FallsInThePointersColumnAndEndsAfter21Steps) {
    TestMoteur engine(2);
    engine.mScrollX = 640;
    engine.mScrollY = 360;
    engine.pointerAt(700, 500);
    engine.changementArme(5);
    EXPECT_EQ(engine.mWeapon, CMoteur::kCoca);
    EXPECT_EQ(engine.mCocaX, 700);
    EXPECT_EQ(engine.mCocaY, 0);
    // Two nerds under the first step's probes: one dies per step.
    engine.nerd(0) = TestMoteur::living(720, 20, 1.0, 0.0);
    // Only the first step's single death is checked; the column is the pointer's own, with no
    // scroll added.
    engine.nerd(1) = TestMoteur::living(750, 50, 1.0, 0.0);
    engine.avanceCoca();
    EXPECT_EQ(engine.mNerdsLeft, 1u);
    // Starts at 1 for the step already made above. At 32 pixels a step, step 20 leaves the can at
    // 640 and step 21 reaches 672, past 656, which ends the run and puts the row back to 0.
    int steps = 1;
    while (engine.mWeapon == CMoteur::kCoca && steps < 1000) {
        engine.avanceCoca();
        ++steps;
    }
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(engine.mCocaY, 0);
    EXPECT_EQ(engine.mShots, 1u);
    EXPECT_EQ(engine.mWeapon, CMoteur::kFusil);
}
#endif

// A random column (one draw, here 100 into the view) when the pointer row is
// below 656, wherever the pointer is, or the column is off the right edge or
// left of the field.
TEST(Can, AColumnOffTheRightOrFromOutsideIsRandom) {
    struct Case {
        int32 mouseX, mouseY;
        uint32 transit;
        int32 column;
        size_t draws;
    };
    // The random column is 640 + 100 = 740. With the pointer outside the view but its row in
    // range, the can takes the view's left edge, 640, without a draw; a row past 656 forces the
    // draw even then.
    const Case cases[] = {{1216, 300, 1, 1216, 0}, {1217, 300, 1, 740, 1}, {700, 656, 1, 700, 0},
                          {700, 657, 1, 740, 1},   {700, 300, 3, 640, 0},  {700, 700, 3, 740, 1},
                          {-5, 300, 1, 740, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY << " transit " << c.transit);
        TestMoteur engine(0);
        ScriptedInput input(engine);
        input.draws({drawInto(100, 576)});
        engine.mScrollX = 640;
        engine.pointerAt(c.mouseX, c.mouseY, c.transit);
        engine.changementArme(5);
        EXPECT_EQ(engine.mCocaX, c.column);
        EXPECT_EQ(engine.mCocaY, 0);
        EXPECT_EQ(input.taken(), c.draws);
    }
}

TEST(Can, OnlyTheCurrentBuildLetsItFall) {
    TestMoteur engine(0);
    engine.mScrollX = 640;
    engine.mScrollY = 360;
    engine.pointerAt(700, 500);
    engine.changementArme(5);
#if ZORBALT_LEGACY
    // The can is armed here too, but the step does nothing and it stays in the top row.
    EXPECT_FALSE(engine.weaponStep());
    EXPECT_EQ(engine.mCocaY, 0);
#else
    EXPECT_TRUE(engine.weaponStep());
    EXPECT_EQ(engine.mCocaY, 32);
#endif
}

TEST(Panel, EachSlotSetsItsModeAndLightsItsIcon) {
    struct Case {
        long slot;
        int32 mode;  // kUzi: unchanged
    };
    const Case cases[] = {{0, CMoteur::kFusil},   {1, CMoteur::kUzi},     {2, CMoteur::kExplose},
                          {3, CMoteur::kElectro}, {4, CMoteur::kRouleau}, {5, CMoteur::kCoca},
                          {6, CMoteur::kExplose}, {-1, CMoteur::kUzi},    {8, CMoteur::kUzi},
                          {7, CMoteur::kUzi}};  // quit: no icon lit, the mode stays
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        FakeComposer composer;
        TestMoteur engine(0);
        // Starting from a mode other than the default shows which slots leave it alone. For slot
        // 1, whose mode is the same, only the lit icon proves the choice.
        engine.mWeapon = CMoteur::kUzi;
        engine.changementArme(c.slot);
        EXPECT_EQ(engine.mWeapon, c.mode);
        for (long i = 0; i < 7; ++i) {
            // Icons sit in 64-pixel cells, four to a row, and are probed 10 pixels in: icon 5 is
            // at (74, 74).
            const int32 x = int32(64 * (i % 4) + 10);
            const int32 y = i < 4 ? 10 : 74;
            EXPECT_EQ(composer.panelSprite(x, y), int(i == c.slot ? 30 + i : 22 + i)) << "icon " << i;
        }
        // The quit cell, fourth in the second row, keeps its sprite even when slot 7 is chosen.
        EXPECT_EQ(composer.panelSprite(202, 74), 29);
        EXPECT_EQ(composer.panelSprite(300, 10), 21);
    }
}

TEST(Panel, RedrawSelectsTheRifleSilentlyAndIsNoAction) {
    FakeComposer composer;
    TestMoteur engine(0);
    // Any mode but the rifle would do: the redraw has to be seen changing it.
    engine.mWeapon = CMoteur::kElectro;
    EXPECT_FALSE(engine.runCommand(FourCC("rdrw"), 0, 0));
    EXPECT_EQ(engine.mWeapon, CMoteur::kFusil);
    EXPECT_EQ(composer.panelSprite(10, 10), 30);
    EXPECT_EQ(composer.panelSprite(74, 10), 23);
    // A weapon choice returns true where the redraw returned false; its first word is the slot.
    EXPECT_TRUE(engine.runCommand(FourCC("mArm"), 3, 0));
    EXPECT_EQ(engine.mWeapon, CMoteur::kElectro);
}

}  // namespace
