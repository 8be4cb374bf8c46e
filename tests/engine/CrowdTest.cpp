/*
 * Checks how bougeTortues moves, turns, draws and kills the crowd frame by frame, and how the
 * sound picks run through their cycles. Each test builds a TestMoteur, sets up what it needs by
 * hand, seeds the random generators where the draws matter, and compares the engine's fields with
 * numbers worked out beforehand. Tests of the drawing also create a FakeComposer and read back
 * which sprite lies at a pixel. The argument of bougeTortues is the animation phase, 0 or 1. Where
 * the two builds differ, ZORBALT_LEGACY chooses the expected values.
 */
#include <bit>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "tests/engine/FakeComposer.h"
#include "tests/engine/TestMoteur.h"

namespace {

// Rounded to nine decimals, about 4e-10 from true pi, which is well inside the 1e-8 tolerance on
// headings below.
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;

// Seeds the generators so that the first living nerd of the next frame does
// not turn at random (the draws are: speed limit, then turn test).
void seedWithoutTurn() {
    // The first draw is thrown away because the speed limit uses it up. The cast drops the
    // fraction, so a second draw scaled to 7.99 still counts as no turn and 8.0 does not. The seed
    // found is then set afresh, so the engine sees the same two draws.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        std::rand();
        if (static_cast<int>(std::rand() / 2147483647.0 * 10) <= 7) {
            seedBoth(seed);
            return;
        }
    }
}

// A nerd's start, its heading in radians and the heading it must have after one blocked step.
// Since y grows downward, pi/2 points down and 3 pi/2 up.
struct BounceCase {
    const char* name;
    int32 x, y;
    double heading;
    double expected;
};

TEST(CrowdBounce, AStepOffTheFieldKeepsThePlaceAndReflectsTheHeading) {
    // The top and bottom edges turn heading h into 2 pi - h, the left and right edges into pi - h,
    // and a negative result gets 2 pi added. For instance pi - 6.0 = -2.86 becomes 3.42. In the
    // corner case the step of 4 at 3.9 is about -2.9 across and -2.8 down, so it leaves the field
    // on both axes, yet just the vertical rule applies.
    const BounceCase cases[] = {
        {"top", 100, 2, 3 * kPi / 2, kTwoPi - 3 * kPi / 2},
        {"bottom", 100, 686, kPi / 2, kTwoPi - kPi / 2},
        {"left", 1, 100, 3.0, kPi - 3.0},
        {"right", 1246, 100, 0.2, kPi - 0.2},
        {"right, lifted above 0 once", 1246, 100, 6.0, kPi - 6.0 + kTwoPi},
        {"bottom, past 2 pi", 100, 686, 7.0, kTwoPi - 7.0 + kTwoPi},
        {"corner: only the vertical reflection", 1, 1, 3.9, kTwoPi - 3.9},
    };
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMoteur engine(1);
        engine.nerd(0) = TestMoteur::living(c.x, c.y, 4.0, c.heading);
        seedWithoutTurn();
        engine.bougeTortues(0);
        EXPECT_EQ(engine.nerd(0).mX, c.x);
        EXPECT_EQ(engine.nerd(0).mY, c.y);
        EXPECT_NEAR(engine.nerd(0).mHeading, c.expected, 1e-8);
    }
}

// The first frame turns 3.9 into 2.38, which points down and left. The second step therefore stays
// inside vertically but still crosses the left edge, and the heading becomes pi - 2.38 = 0.76. The
// seed is set again because each frame makes new draws.
TEST(CrowdBounce, ACornerReflectsTheOtherAxisInALaterFrame) {
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(1, 1, 4.0, 3.9);
    seedWithoutTurn();
    engine.bougeTortues(0);
    seedWithoutTurn();
    engine.bougeTortues(1);  // heading 2.38 still steps off the left edge
    EXPECT_EQ(engine.nerd(0).mX, 1);
    EXPECT_NEAR(engine.nerd(0).mHeading, kPi - (kTwoPi - 3.9), 1e-8);
}

TEST(CrowdWalk, EveryLivingNerdStaysOnTheField) {
    TestMoteur engine(200);
    seedBoth(7);
    for (uint32 i = 0; i < 200; ++i) {
        // Fast walkers in every direction, starting on every edge.
        engine.nerd(i) = TestMoteur::living(int32(i % 2 ? 0 : 1247), int32((i * 37) % 688), 5 + i % 9,
                                            i * 0.37);
    }
    // The checks run after each frame, not just at the end, so a nerd that leaves the field and
    // comes back is caught too. The field ends at 1247 and 687, since x and y are the top-left
    // corner of a 32 pixel sprite on 1280 x 720.
    for (int frame = 0; frame < 300; ++frame) {
        engine.bougeTortues(uint32(frame & 1));
        for (uint32 i = 0; i < 200; ++i) {
            const SNerd& n = engine.nerd(i);
            ASSERT_TRUE(n.mX >= 0 && n.mX <= 1247 && n.mY >= 0 && n.mY <= 687)
                << "nerd " << i << " at " << n.mX << "," << n.mY << " in frame " << frame;
        }
    }
}

TEST(CrowdWalk, TheSpriteFollowsTheHeadingQuadrantTakenTowardZero) {
    struct Case {
        double heading;
        int sprite;  // phase 0
    };
    // The quadrant is the whole part of (h + pi/4) * 2/pi, of which the low two bits count: 0
    // right, 1 down, 2 left, 3 up, with sprites 2, 8, 6 and 4. For 0.78 this gives 0.997, so 0;
    // for 0.79 it gives 1.003, so 1. For 8.0 it gives 5.59, and 5 has low bits 1: down.
    const Case cases[] = {
        {0.0, 2},  {0.78, 2}, {0.79, 8}, {kPi, 6}, {3 * kPi / 2, 4}, {-0.5, 2},
        // (h + pi/4) * 2/pi in (-1, 0) truncates to 0, not -1.
        {-1.0, 2}, {-2.0, 2},
        // -1 in two's complement has low bits 3: up.
        {-2.5, 4}, {7.0, 2},  {8.0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        FakeComposer composer;
        TestMoteur engine(1);
        engine.nerd(0) = TestMoteur::living(600, 300, 1.0, c.heading);
        seedWithoutTurn();
        engine.bougeTortues(1);
        // The frame ran in phase 1, whose sprite follows the phase 0 one in the table. The pixel
        // is read at the nerd's place after its step.
        EXPECT_EQ(composer.sprite(engine.nerd(0).mX, engine.nerd(0).mY), c.sprite + 1);
    }
}

// The builds part only on a leftward or upward step with a fraction: one truncates the sum, the
// other the step. Rightward, both give 102 from 100 + 2.5.
TEST(CrowdWalk, TheStepIsTruncatedAsTheBuildDid) {
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(100, 100, 2.5, kPi);  // left
    engine.nerd(1) = TestMoteur::living(100, 200, 2.5, 0.0);  // right
    seedBoth(3);
    engine.bougeTortues(0);
#if ZORBALT_LEGACY
    EXPECT_EQ(engine.nerd(0).mX, 97);  // whole part of 97.5
#else
    EXPECT_EQ(engine.nerd(0).mX, 98);  // 100 + whole part of -2.5
#endif
    EXPECT_EQ(engine.nerd(1).mX, 102);
}

// Each frame's step follows the heading the nerd has then, however often
// the same heading came before and whatever changed it.
TEST(CrowdWalk, EachStepFollowsTheHeadingOfItsFrame) {
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(300, 300, 5.0, 0.0);
    const struct {
        double heading;
        int32 x, y;
    } frames[] = {{0.0, 305, 300}, {0.0, 310, 300}, {1.0, 312, 304}, {-0.0, 317, 304}, {0.5, 321, 306}, {1.0, 323, 310}};
    // The heading is overwritten before each frame while the position carries on. At speed 5 and
    // heading 1.0 the step is 2.70 by 4.21, so (310, 300) becomes (312, 304). The fractions are
    // lost each frame and do not add up. -0.0 must step like 0.0.
    for (const auto& f : frames) {
        engine.nerd(0).mHeading = f.heading;
        seedWithoutTurn();
        engine.bougeTortues(0);
        EXPECT_EQ(engine.nerd(0).mX, f.x) << f.heading;
        EXPECT_EQ(engine.nerd(0).mY, f.y) << f.heading;
    }
}

TEST(CrowdWalk, SpeedIsKeptWithinTheFrameLimit) {
    TestMoteur engine(2);
    engine.nerd(0) = TestMoteur::living(600, 300, 0.5, 0.0);
    engine.nerd(1) = TestMoteur::living(600, 400, 20.0, 1.0);
    seedBoth(11);
    engine.bougeTortues(0);
    // Too slow a nerd gains 3 in one frame, too fast a one loses 1.
    EXPECT_DOUBLE_EQ(engine.nerd(0).mSpeed, 3.5);
    EXPECT_DOUBLE_EQ(engine.nerd(1).mSpeed, 19.0);
    double previous = 19.0;
    for (int frame = 0; frame < 30; ++frame) {
        engine.bougeTortues(0);
        const double speed = engine.nerd(1).mSpeed;
        // Above 13 the speed drops every frame, so 19 takes six frames to reach 13. From there on
        // the drawn limit decides whether it loses another 1 or stays.
        if (previous > 13) {
            EXPECT_DOUBLE_EQ(speed, previous - 1);
        } else {
            EXPECT_TRUE(speed == previous || speed == previous - 1) << speed;
        }
        previous = speed;
    }
    EXPECT_GE(previous, 4.0);
    EXPECT_LE(previous, 13.0);
}

TEST(CrowdWalk, NerdsTurnAtRandomOnlyInTheCurrentBuild) {
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(600, 300, 1.0, 0.3);
    seedBoth(5);
    int turns = 0;
    for (int frame = 0; frame < 100; ++frame) {
        const double before = engine.nerd(0).mHeading;
        engine.bougeTortues(0);
        double delta = engine.nerd(0).mHeading - before;
        // A turn of -0.5 from 0.2 is stored as about 5.98. The plain difference of 5.78 would look
        // like a huge turn; less 2 pi it is -0.5 again.
        if (delta > kPi) delta -= kTwoPi;  // turned below 0 and lifted
        if (delta != 0) ++turns;
        EXPECT_LE(std::fabs(delta), 0.5);
    }
#if ZORBALT_LEGACY
    EXPECT_EQ(turns, 0);
#else
    EXPECT_GT(turns, 5);
    EXPECT_LT(turns, 40);
#endif
}

TEST(CrowdElectrocution, ANerdHeldInMode6BurnsToDeathInTheNinthFrame) {
    FakeComposer composer;
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(300, 300, 2.0, 0.0);
    engine.mWeapon = CMoteur::kElectro;
    seedBoth(1);
    engine.electrocuter(310, 310);
    // The life is checked before each frame and after the last, which pins the death to frame 9
    // exactly. Sprites 10 and 11 alternate with the phase.
    for (int frame = 1; frame <= 9; ++frame) {
        ASSERT_NE(engine.nerd(0).mLife, 0) << "frame " << frame;
        engine.bougeTortues(uint32(frame & 1));
        EXPECT_EQ(composer.sprite(300, 300), 10 + (frame & 1));
        EXPECT_EQ(engine.nerd(0).mX, 300);  // held in place
    }
    EXPECT_EQ(engine.nerd(0).mLife, 0);
    EXPECT_EQ(engine.mNerdsLeft, 0u);
    EXPECT_EQ(std::popcount(engine.mAhPlayed), 1);  // its death cry was picked
}

TEST(CrowdElectrocution, LeavingMode6ReleasesAfterOneMorePoint) {
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(300, 300, 2.0, 0.0);
    engine.mWeapon = CMoteur::kElectro;
    engine.electrocuter(310, 310);
    engine.bougeTortues(0);  // 8 left
    engine.mWeapon = CMoteur::kFusil;
    // The change of weapon is noticed during this frame, which still costs a point: 8 becomes 7.
    // The next frame takes none.
    engine.bougeTortues(0);
    EXPECT_EQ(engine.nerd(0).mLife, 7);
    EXPECT_FALSE(engine.nerd(0).mElectrocuted);
    engine.bougeTortues(0);  // walking again: speed 0 raised to 3
    EXPECT_EQ(engine.nerd(0).mLife, 7);
    EXPECT_DOUBLE_EQ(engine.nerd(0).mSpeed, 3.0);
}

TEST(CrowdCorpse, AStillCorpseIsDrawnOnceAndPaintedInTheSamePass) {
    FakeComposer composer;
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(200, 200, 3.0, 0.0);
    engine.tirFusil(210, 210);
    engine.bougeTortues(0);
    EXPECT_EQ(composer.sprite(200, 200), 18);
    // The background buffer is separate from the playfield, so clearing the playfield below leaves
    // the painted corpse there.
    EXPECT_EQ(composer.background(200, 200), 18);
    EXPECT_FALSE(engine.nerd(0).mSliding);

    // From then on the corpse is background: the next frame draws nothing more.
    composer.clearPlayfield();
    engine.bougeTortues(1);
    EXPECT_EQ(composer.sprite(200, 200), -1);
}

TEST(CrowdCorpse, ASlidingCorpseSlowsByOneAndIsPaintedWhenItStops) {
    FakeComposer composer;
    TestMoteur engine(1);
    SNerd& corpse = engine.nerd(0);
    corpse = TestMoteur::living(100, 300, 12.0, 0.0);
    corpse.mLife = 0;
    corpse.mCorpse = 1;
    int32 x = 100;
    // The corpse moves by its speed and then loses 1, so the steps are 12, 11 and so on down to 1,
    // 78 pixels in all, and it rests at x = 178. Corpse kind 1 shows as sprite 19.
    for (int pass = 12; pass >= 1; --pass) {
        ASSERT_TRUE(corpse.mSliding) << pass;
        engine.bougeTortues(0);
        x += pass;
        EXPECT_EQ(corpse.mX, x);
        EXPECT_EQ(composer.sprite(x, 300), 19);
    }
    EXPECT_FALSE(corpse.mSliding);
    EXPECT_EQ(composer.background(x, 300), 19);
}

TEST(CrowdCorpse, AStepOffTheFieldIsSkippedButAShorterOneIsTaken) {
    TestMoteur engine(1);
    SNerd& corpse = engine.nerd(0);
    corpse = TestMoteur::living(5, 300, 12.0, kPi);
    corpse.mLife = 0;
    // From x = 5 the steps of 12 to 6 would end at -7 to -1 and are skipped, but the speed still
    // falls. The step of 5 lands on 0, and those of 4 to 1 are skipped again.
    for (int pass = 0; pass < 12; ++pass) engine.bougeTortues(0);
    EXPECT_EQ(corpse.mX, 0);  // only the step of 5 fitted
    EXPECT_FALSE(corpse.mSliding);
}

TEST(CrowdDrawing, TheAimMarkIsKeptInsideThePlayfield) {
    struct Case {
        int32 mouseX, mouseY, x, y;
    };
    // The mark is 32 pixels wide and centred on the pointer, so its corner is the pointer less 16,
    // held to 0..1248 and 0..688. Pointer (5, 700) gives (-11, 684), hence (0, 684).
    const Case cases[] = {{5, 700, 0, 684}, {1279, 719, 1248, 688}, {100, 100, 84, 84}, {-40, -40, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY);
        FakeComposer composer;
        TestMoteur engine(0);
        engine.pointerAt(c.mouseX, c.mouseY);
        engine.mButtonDown = true;
        engine.bougeTortues(0);
        EXPECT_EQ(composer.sprite(c.x, c.y), 13);
        EXPECT_EQ(composer.sprite(c.x + 31, c.y + 31), 13);
        // At x = 0 there is no pixel to the left, and the read would fall outside the row.
        if (c.x > 0) {
            EXPECT_EQ(composer.sprite(c.x - 1, c.y), -1);
        }
    }
}

TEST(CrowdDrawing, RollerAndCanCoverTheCrowdAndTheAimMarkCoversAll) {
    FakeComposer composer;
    TestMoteur engine(1);
    engine.nerd(0) = TestMoteur::living(400, 400, 0.0, 0.0);
    engine.mWeapon = CMoteur::kRouleau;
    engine.mRouleauX = 390;
    engine.mRouleauY = 390;
    engine.pointerAt(460, 460);
    engine.mButtonDown = true;
    seedWithoutTurn();
    engine.bougeTortues(1);
    // The nerd covers 400 to 431 each way and the mark 444 to 475. They do not overlap, so each
    // pixel read here tests the roller against just one of them.
    EXPECT_EQ(composer.sprite(403, 400), 15);  // roller frame 1 over the nerd
    EXPECT_EQ(composer.sprite(444, 444), 13);  // the aim mark over the roller
}

// The first pick of a cycle, the cycle's length and the reset.
struct PickerCase {
    const char* name;
    void (TestMoteur::*pick)();
    // Bit n is set once sound n has been picked in the current cycle. A full mask is 1023 for ten
    // sounds and 31 for five.
    uint32 TestMoteur::*played;
    uint32 count;
};

TEST(CrowdSounds, EachPickerUsesEverySoundOnceACycle) {
    const PickerCase cases[] = {
        {"death cries", &TestMoteur::makeAhSound, &TestMoteur::mAhPlayed, 10},
        {"idle sounds", &TestMoteur::makeFunSound, &TestMoteur::mFunPlayed, 5},
    };
    for (const PickerCase& c : cases) {
        // Seeds under which no pick gives up (the next test covers that).
        for (unsigned seed : {1u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            TestMoteur engine(0);
            seedBoth(seed);
            std::vector<uint32> picks;
            // Runs one pick more than the cycle holds, so the last pick opens the next cycle. That
            // pick is left out of the set below.
            for (uint32 i = 0; i <= c.count; ++i) {
                // A full mask is cleared by the next pick, so it counts as empty here; otherwise
                // the new cycle's first bit would not show as added.
                const uint32 before = engine.*c.played == (1u << c.count) - 1 ? 0 : engine.*c.played;
                (engine.*c.pick)();
                const uint32 added = engine.*c.played & ~before;
                ASSERT_EQ(std::popcount(added), 1);
                picks.push_back(uint32(std::countr_zero(added)));
            }
            std::set<uint32> cycle(picks.begin(), picks.end() - 1);
            EXPECT_EQ(cycle.size(), c.count);
#if !ZORBALT_LEGACY
            EXPECT_EQ(picks.front(), 0u);
            EXPECT_EQ(picks.back(), 0u);  // a new cycle opens with the first sound again
#endif
        }
    }
}

TEST(CrowdSounds, TheDeathCryPickGivesUpAfterFiftyDraws) {
    // With one cry left, a run of 50 used draws takes a used cry; the legacy
    // pick draws until it finds the free one.
    int gaveUp = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        TestMoteur engine(0);
        // Every cry but number 9 is marked as used, a mask of 511. A pick that finds cry 9 makes
        // it 1023; one that gives up leaves it short of that.
        engine.mAhPlayed = 1023u & ~(1u << 9);
        seedBoth(seed);
        engine.makeAhSound();
        if (engine.mAhPlayed != 1023u) ++gaveUp;
    }
#if ZORBALT_LEGACY
    EXPECT_EQ(gaveUp, 0);
#else
    // If one draw in ten hits the free cry, 50 misses in a row have a chance of 0.9 to the 50th,
    // about 0.5 %, or some two seeds in 400. The bounds leave wide room around that.
    EXPECT_GT(gaveUp, 0);
    EXPECT_LT(gaveUp, 40);
#endif
}

}  // namespace
