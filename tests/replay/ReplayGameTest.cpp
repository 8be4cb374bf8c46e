// Whole games recorded through the input seam and played back in process:
// every check value and the final counts must agree, and a changed replay
// must be caught at the frame where the game went another way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "port/replay/CReplayFile.h"
#include "port/replay/CReplayRecorder.h"
#include "platform/app/AppDefs.h"
#include "tests/replay/ReplayRun.h"
#include "tests/replay/ScriptedGame.h"

namespace {

const uint32 kEnd = FourCC("cEnd");
constexpr unsigned kSeed = ScriptedGame::kFixtureSeed;

struct Recorded {
    GameRun run;
    CReplay replay;
};

Recorded Record(uint32 stopAt = 0) {
    ScriptedGame script(kSeed, stopAt);
    CReplayRecorder recorder(script);
    Recorded out;
    out.run = RunGame(recorder);
    out.replay = recorder.replay();
    return out;
}

// Through the file format, as a shared replay would travel.
CReplay ThroughTheFile(const CReplay& replay) {
    const std::vector<uint8> bytes = CReplayFile::encode(replay);
    CReplay decoded;
    std::string error;
    EXPECT_TRUE(CReplayFile::decode(bytes.data(), bytes.size(), decoded, error)) << error;
    return decoded;
}

// The recorded whole game, made once for the tests below.
const Recorded& WholeGame() {
    static const Recorded game = Record();
    return game;
}

TEST(ReplayGame, AWholeGamePlaysBackWithEveryCheckAndTheEndReportEqual) {
    const Recorded& game = WholeGame();
    ASSERT_TRUE(game.run.ran);
    ASSERT_EQ(game.run.end.nerdsLeft, 0u) << "the script did not clear the field";
    EXPECT_NE(game.run.funPlayed, 0u) << "the idle pause made no idle sound";
    const CReplay& replay = game.replay;
    EXPECT_EQ(replay.ending, CReplay::Ending::kCrowdGone);
    EXPECT_EQ(replay.checks.size(), replay.frames.size() / CReplay::kCheckPeriod);
    EXPECT_EQ(replay.endShots, game.run.end.shots);

    const CReplay played = ThroughTheFile(replay);
    FastPlayer player(played);
    const GameRun run = RunGame(player);
    EXPECT_FALSE(player.failed()) << player.mismatch();
    EXPECT_EQ(run.end, game.run.end);
    // The game ends as it did: the end report, and no quit.
    EXPECT_EQ(run.messages, (std::vector<AppMessage>{{kEnd, 200, int32(replay.endShots)}}));
}

TEST(ReplayGame, AGameQuitFromTheMenuPlaysBackAndQuitsAtTheSameFrame) {
    const Recorded game = Record(600);
    ASSERT_TRUE(game.run.ran);
    EXPECT_EQ(game.replay.ending, CReplay::Ending::kStopped);
    EXPECT_EQ(game.replay.frames.size(), 601u);
    EXPECT_TRUE(game.run.messages.empty());

    const CReplay played = ThroughTheFile(game.replay);
    FastPlayer player(played);
    const GameRun run = RunGame(player);
    EXPECT_FALSE(player.failed()) << player.mismatch();
    EXPECT_EQ(run.end, game.run.end);
    EXPECT_EQ(run.messages, (std::vector<AppMessage>{{B_QUIT_REQUESTED, 0, 0}}));
}

TEST(ReplayGame, TheTimedemoPlaysEveryFrameThenQuitsWithoutTheEndReport) {
    const Recorded& game = WholeGame();
    CReplayPlayer player(game.replay, CReplayPlayer::Options{true, false});
    testing::internal::CaptureStderr();
    const GameRun run = RunGame(player);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(player.failed()) << player.mismatch();
    EXPECT_EQ(run.end, game.run.end);
    EXPECT_EQ(run.messages, (std::vector<AppMessage>{{B_QUIT_REQUESTED, 0, 0}}));
    const std::string frames = std::string(CReplay::thisProgramName()) + ": timedemo: " +
                               std::to_string(game.replay.frames.size()) + " frames, ";
    EXPECT_EQ(player.summary().rfind(frames, 0), 0u) << player.summary();
    EXPECT_EQ(err, player.summary() + "\n");
}

// One byte of a command changed: the blast becomes a rifle shot. The game
// goes another way from that frame, and the next check says so.
TEST(ReplayGame, AChangedByteIsReportedAtTheFirstCheckAfterIt) {
    const CReplay& replay = WholeGame().replay;
    uint32 blast = 0;
    while (blast < replay.frames.size() && replay.frames[blast].code != FourCC("mExp")) ++blast;
    ASSERT_LT(blast, replay.frames.size());

    // Frame records are laid end to end: a prefix of the frames encodes as a
    // prefix of the bytes, followed by the same end record.
    CReplay before = replay;
    before.frames.resize(blast);
    CReplay none = replay;
    none.frames.clear();
    const size_t endRecord = CReplayFile::encode(none).size() - 10;
    const size_t at = CReplayFile::encode(before).size() - endRecord;
    std::vector<uint8> bytes = CReplayFile::encode(replay);
    ASSERT_EQ(bytes[at + 1], 2u) << "the blast's code";
    bytes[at + 1] = 1;  // "mFuz"

    CReplay changed;
    std::string error;
    ASSERT_TRUE(CReplayFile::decode(bytes.data(), bytes.size(), changed, error)) << error;
    FastPlayer player(changed);
    testing::internal::CaptureStderr();
    const GameRun run = RunGame(player);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(player.failed());
    const uint32 check = (blast / 25 + 1) * 25 - 1;
    const std::string expected =
        std::string(CReplay::thisProgramName()) + ": replay differs at frame " + std::to_string(check) + ": ";
    EXPECT_EQ(player.mismatch().rfind(expected, 0), 0u) << player.mismatch();
    EXPECT_EQ(err, player.mismatch() + "\n");
    // It stopped there and quit.
    EXPECT_EQ(run.messages, (std::vector<AppMessage>{{B_QUIT_REQUESTED, 0, 0}}));
}

TEST(ReplayGame, TheFinalCountsAreCheckedToo) {
    CReplay replay = Record(10).replay;
    replay.endShots += 1;
    FastPlayer player(replay);
    testing::internal::CaptureStderr();
    RunGame(player);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.mismatch(),
              std::string(CReplay::thisProgramName()) + ": replay differs at frame 10: shots 4, recorded 5");
}

// The recording goes to a temporary file beside the name, renamed over it
// once whole: until then an old replay of that name keeps its bytes and
// mode, afterwards the name holds the new one with the old mode, and no
// other file is left. A recorder that never saw its game end (the game
// could not start, or was killed) leaves the old file as it was.
TEST(ReplayGame, AnOldReplayIsUntouchedUntilTheNewOneIsWhole) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "replay-record-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "game.zrpl";
    const std::string old = "an older replay";
    std::ofstream(path, std::ios::binary) << old;
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto mode = [&] {
        struct stat st {};
        EXPECT_EQ(stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    std::string error;
    {
        ScriptedGame script(kSeed, 10);
        CReplayRecorder unfinished(script);
        ASSERT_TRUE(unfinished.open(path.c_str(), error)) << error;
        EXPECT_EQ(bytes(), old);
    }
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(entries(), 1);

    ScriptedGame script(kSeed, 10);
    CReplayRecorder recorder(script);
    ASSERT_TRUE(recorder.open(path.c_str(), error)) << error;
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(mode(), 0640u);
    EXPECT_EQ(entries(), 2);  // the old file and the temporary one
    ASSERT_TRUE(RunGame(recorder).ran);
    CReplay written;
    ASSERT_TRUE(CReplayFile::load(path.c_str(), written, error)) << error;
    EXPECT_EQ(written.frames.size(), 11u);
    EXPECT_EQ(mode(), 0640u);
    EXPECT_EQ(entries(), 1);
    std::filesystem::remove_all(folder);
}

// A name that cannot take the file at the end (here a folder made there
// meanwhile): the game plays on and ends as usual, and one line says the
// replay was lost; no temporary file is left.
TEST(ReplayGame, AReplayThatCannotBeWrittenIsToldAtTheEnd) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "replay-lost-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "game.zrpl";
    ScriptedGame script(kSeed, 10);
    CReplayRecorder recorder(script);
    std::string error;
    ASSERT_TRUE(recorder.open(path.c_str(), error)) << error;
    std::filesystem::create_directories(path / "in the way");
    testing::internal::CaptureStderr();
    const GameRun run = RunGame(recorder);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.end.shots, 4u);
    EXPECT_EQ(err, std::string(CReplay::thisProgramName()) + ": could not write the replay " + path.string() +
                       ": Is a directory\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
