// What the random source decides: the crowd's placement, the sound picks and
// their limit, and the legacy build's generator itself.
#include <vector>

#include <gtest/gtest.h>

#include "engine/LegacyRand.h"
#include "platform/testing/ProgramPathOverride.h"
#include "tests/engine/RecordingApp.h"
#include "tests/engine/ScriptedInput.h"
#include "tests/engine/SoundStarts.h"
#include "tests/engine/TestMoteur.h"

namespace {

// Builds a long run of equal draws with an optional tail: repeat(7, 3, {2}) gives 7, 7, 7, 2.
std::vector<int> repeat(int value, int times, std::vector<int> then = {}) {
    std::vector<int> out(size_t(times), value);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

// In the played bits, bit n stands for sound n of the set. Death cries start at sound 12 and idle
// sounds at 7, so cry 4 is sound 16 and idle sound 4 is sound 11.
struct PickCase {
    const char* name;
    bool deathCry;  // else an idle sound
    uint32 played;
    std::vector<int> draws;
    int id;        // the sound started
    size_t taken;  // draws used
    uint32 after;  // the played bits afterwards
};

TEST(SoundPicks, EachPickStartsItsSoundAfterTheDrawsTheRulesAsk) {
    // Ten cries use bits 0 to 9, so 1023 means all are used. Clearing bit 9 leaves 511, where only
    // cry 9, sound 21, is still free.
    const uint32 all = 1023;
    const uint32 noCry9 = all & ~(1u << 9);
#if ZORBALT_LEGACY
    // legacyDrawFor(4, 10) is 9 * 32768 / 20 = 14745, and 14745 * 10 / 32768 gives back 4. In the
    // idle case 3 marks sounds 0 and 1 as used, so draws 0 and 1 are refused and 4 is taken: 3 +
    // 16 = 19.
    auto k = [](int v, int count) { return legacyDrawFor(v, count); };
    const PickCase cases[] = {
        {"even a cycle's first cry is drawn", true, 0, {k(4, 10)}, 16, 1, 1u << 4},
        {"a used cry is drawn again, with no limit", true, noCry9, repeat(k(4, 10), 60, {k(9, 10)}), 21, 61, all},
        {"a full set starts a new cycle", true, all, {k(3, 10)}, 15, 1, 1u << 3},
        {"idle sounds: five", false, 3, {k(0, 5), k(1, 5), k(4, 5)}, 11, 3, 19},
    };
#else
    // Draws are scaled to 13 whatever the count, and the pick then takes the remainder. In the
    // 0b1001 case 0 and 3 are used, and 12 mod 10 = 2 is free: sound 14 starts and bit 2 makes
    // 0b1101. With fifty 4s the last is accepted although used, so sound 16 repeats, the bits stay
    // as they were and the scripted 9 is never drawn.
    auto k = [](int v, int) { return drawFor(v, 13); };
    const PickCase cases[] = {
        {"a cycle opens with 12, no draw", true, 0, {}, 12, 0, 1},
        {"cry 0 unused: 12 again, no draw", true, all & ~1u, {}, 12, 0, all},
        {"a full set starts a new cycle", true, all, {}, 12, 0, 1},
        {"used cries are drawn again; 12 mod 10 is 2", true, 0b1001, {k(0, 10), k(3, 10), k(12, 10)}, 14, 3,
         0b1101},
        {"the 50th draw is taken even when used", true, noCry9, repeat(k(4, 10), 50, {k(9, 10)}), 16, 50, noCry9},
        {"a free cry on the 50th draw", true, noCry9, repeat(k(4, 10), 49, {k(9, 10)}), 21, 50, all},
        {"idle sounds: 12 mod 5 is 2", false, 1, {k(12, 5)}, 9, 1, 0b101},
        {"idle sounds: the 50th draw is taken", false, 15, repeat(k(3, 5), 50, {k(4, 5)}), 10, 50, 15},
        {"idle sounds: a full set opens with 7", false, 31, {}, 7, 0, 1},
    };
#endif
    RecordingApp app;
    TestMoteur engine(0);
    SoundStarts sounds(engine);
    ScriptedInput input(engine);
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference, so that the same field is preset here and checked after the pick.
        uint32& played = c.deathCry ? engine.mAhPlayed : engine.mFunPlayed;
        played = c.played;
        // The input is shared by all cases and its count keeps growing, so only the difference
        // belongs to this case.
        const size_t before = input.taken();
        for (int d : c.draws) input.draws({d});
        if (c.deathCry) {
            engine.makeAhSound();
        } else {
            engine.makeFunSound();
        }
        EXPECT_EQ(sounds.since(), std::vector<int>{c.id});
        EXPECT_EQ(input.taken() - before, c.taken);
        EXPECT_EQ(played, c.after);
        while (input.left() > 0) input.random();  // what the pick left undrawn
    }
}

// The crowd is placed nerd by nerd, each drawing its speed, heading, column
// and row in that order.
TEST(CrowdPlacement, EachNerdDrawsSpeedHeadingColumnAndRowInOrder) {
    RecordingApp app;
    zorbalt::platform::testing::SetProgramFilePath(ZORBALT_PROGRAM_DIR "/zorbalt");
    TestMoteur engine(0);
    engine.mSoundOn = true;
    // Declared after the engine and so destroyed before it: its destructor still has to detach
    // itself from a living engine.
    ScriptedInput input(engine);
#if ZORBALT_LEGACY
    input.draws({32767, 16384, 16384, 32767});
    const double speed = 32767 * 8.0 / 32768.0;
    const double heading = 16384 * 6.283185308 / 32768.0;
    const int32 x = 624;  // 16384 * 1248 / 32768
    const int32 y = 687;  // 32767 * 688 / 32768 = 687.98
#else
    // The largest draw gives exactly 8.0, so the upper end of the range can be reached. Four
    // different results make a swapped order visible.
    input.draws({2147483647, 0, 1073741823, drawFor(100, 688)});
    const double speed = 8.0;
    const double heading = 0.0;
    const int32 x = 623;  // whole part of 1248 * 0.49999999977
    const int32 y = 100;
#endif
    // The other 199 nerds draw zeros, so a value meant for the first nerd would show up if it
    // slipped to the second.
    input.fill(0);
    ASSERT_TRUE(engine.init());
    zorbalt::platform::testing::SetProgramFilePath(nullptr);
    ASSERT_EQ(engine.mNerdCount, 200u);
    EXPECT_DOUBLE_EQ(engine.nerd(0).mSpeed, speed);
    EXPECT_DOUBLE_EQ(engine.nerd(0).mHeading, heading);
    EXPECT_EQ(engine.nerd(0).mX, x);
    EXPECT_EQ(engine.nerd(0).mY, y);
    EXPECT_EQ(engine.nerd(1).mX, 0);
    EXPECT_EQ(engine.nerd(199).mSpeed, 0.0);
}

// The classic portable generator: next = next * 1103515245 + 12345 (mod
// 2^32), giving bits 16 to 30. From seed 1 the first is 1103527590 / 65536 =
// 16838.
TEST(LegacyGenerator, GivesTheClassicSequenceFromItsSeed) {
    // The second value shows why bit 31 is dropped: the state becomes 2524885223, and 2524885223 /
    // 65536 = 38526, less 32768, is 5758.
    const int fromOne[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    // Seeding through the engine must also set the legacy generator, in either build. The later
    // legacy_srand(1) shows that reseeding restarts the sequence after ten draws.
    engine_srand(1);
    for (int expected : fromOne) EXPECT_EQ(legacy_rand(), expected);
    legacy_srand(1);
    EXPECT_EQ(legacy_rand(), 16838);
#if ZORBALT_LEGACY
    engine_srand(1);
    EXPECT_EQ(engine_rand(), 16838);  // the legacy engine draws from it
#endif
}

}  // namespace
