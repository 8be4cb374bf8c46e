// The committed replay of this program plays back exactly: the whole-game
// regression test. A change to a rule of play makes it fail; when the change
// is meant, re-record the replays as the README says.
#include <gtest/gtest.h>

#include <string>

#include "port/replay/CReplayFile.h"
#include "platform/app/AppDefs.h"
#include "tests/replay/ReplayRun.h"

namespace {

TEST(CommittedReplay, PlaysBackToTheRecordedEnd) {
    const std::string path = std::string(ZORBALT_SOURCE_DIR) + "/tests/replay/data/" +
                             CReplay::programName(CReplay::thisProgram()) + ".zrpl";
    CReplay replay;
    std::string error;
    ASSERT_TRUE(CReplayFile::load(path.c_str(), replay, error)) << path << ": " << error;
    ASSERT_EQ(replay.ending, CReplay::Ending::kCrowdGone);
    FastPlayer player(replay);
    const GameRun run = RunGame(player);
    EXPECT_FALSE(player.failed()) << player.mismatch();
    EXPECT_EQ(run.end.nerdsLeft, 0u);
    EXPECT_EQ(run.end.shots, replay.endShots);
    EXPECT_EQ(run.messages, (std::vector<AppMessage>{{FourCC("cEnd"), 200, int32(replay.endShots)}}));
}

}  // namespace
