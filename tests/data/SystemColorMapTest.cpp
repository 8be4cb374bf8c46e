/*
 * Checks the 256-entry system palette and the look-up that maps a colour to its nearest entry. The
 * first test pins fixed entries and distinctness, which lets the second demand that an opaque
 * entry maps back to its own index. The others settle ties and compare the look-up with a plain
 * search over all 16,777,216 colours.
 */
#include "platform/interface/SystemColorMap.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using zorbalt::platform::NearestSystemIndex;
using zorbalt::platform::SystemColorMap;

TEST(SystemColorMap, FixedIndicesHoldTheirRolesAndEntriesAreDistinct) {
    const auto& map = SystemColorMap();
    EXPECT_EQ(std::tie(map[0].red, map[0].green, map[0].blue), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::tie(map[63].red, map[63].green, map[63].blue), std::make_tuple(255, 255, 255));
    EXPECT_GT(map[1].red + map[1].green + map[1].blue, 0);
    // Near-black but not black: the components must sum to between 1 and 95, and (16,16,16) gives
    // 48.
    EXPECT_LT(map[1].red + map[1].green + map[1].blue, 3 * 32);
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(seen.insert({map[i].red, map[i].green, map[i].blue}).second) << "duplicate entry " << i;
        // Entry 255 is the transparent one, so its alpha is left out of the check.
        if (i != 255) {
            EXPECT_EQ(map[i].alpha, 255) << i;
        }
    }
}

TEST(SystemColorMap, EveryOpaqueEntryMapsToItselfAndTransparentIsNeverAnswered) {
    const auto& map = SystemColorMap();
    for (int i = 0; i < 255; ++i) EXPECT_EQ(NearestSystemIndex(map[i].red, map[i].green, map[i].blue), i);
    // Its colour is distinct from the other 255, so the answer here is a near match, not an exact
    // one.
    EXPECT_NE(NearestSystemIndex(map[255].red, map[255].green, map[255].blue), 255);
}

TEST(SystemColorMap, TiesGoToTheLowerIndex) {
    // Halfway between near-black (16,16,16) and black both lie at the same
    // distance from (8,8,8); black, the lower index, must win.
    ASSERT_EQ(SystemColorMap()[1].red, 16);
    // Both squared distances are 3 * 8 * 8 = 192.
    EXPECT_EQ(NearestSystemIndex(8, 8, 8), 0);
}

TEST(SystemColorMap, MatchesBruteForceOverTheWholeColourCube) {
    // Every colour: the inverse table must agree with the exhaustive search.
    // The red and green terms are summed once per (red, green) to keep the
    // sweep short.
    const auto& map = SystemColorMap();
    // 255 slots, not 256: the transparent entry must not compete.
    int partial[255];
    int blue[255];
    for (int i = 0; i < 255; ++i) blue[i] = map[i].blue;
    int mismatches = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) {
            for (int i = 0; i < 255; ++i) {
                const int dr = map[i].red - r, dg = map[i].green - g;
                partial[i] = dr * dr + dg * dg;
            }
            for (int b = 0; b < 256; ++b) {
                int best = 0;
                int bestDistance = 1 << 30;
                for (int i = 0; i < 255; ++i) {
                    const int db = blue[i] - b;
                    const int d = partial[i] + db * db;
                    // Strictly less keeps the first entry found at a given distance, which is the
                    // lower index the tie rule asks for.
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                // The count rises only on a mismatch, since && stops early otherwise. The first
                // nine are printed, while the total goes on counting for the final check.
                if (NearestSystemIndex(uint8(r), uint8(g), uint8(b)) != best && ++mismatches < 10)
                    ADD_FAILURE() << "mismatch at " << r << "," << g << "," << b;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
