// The replay options on the command line, and what the program does before
// any window with a replay it cannot play or a file it cannot record into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/bCommandLine.h"
#include "app/bZorbaltMain.h"
#include "engine/CReplay.h"

namespace {

using Mode = CReplaySession::Mode;

// Puts the program's name in front, where a real argv has it, so the tables below list only the
// options. args is a copy, and the insertion leaves the table's row unchanged.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zorbalt");
    return parseCommandLine(int(args.size()), args.data());
}

TEST(ReplayCommandLine, ReadsTheReplayOptions) {
    struct Good {
        std::vector<const char*> args;
        Mode mode;
        const char* path;
        bool present;
    };
    // The rows cover a value given after a space and after an equals sign, other options on either
    // side, and no options at all, where present is true by default.
    const Good good[] = {
        {{}, Mode::kNone, "", true},
        {{"--record", "a.zrpl"}, Mode::kRecord, "a.zrpl", true},
        {{"--play=b.zrpl", "--mute"}, Mode::kPlay, "b.zrpl", true},
        {{"--timedemo", "c.zrpl"}, Mode::kTimedemo, "c.zrpl", true},
        {{"--no-present", "--timedemo", "d.zrpl"}, Mode::kTimedemo, "d.zrpl", false},
    };
    for (const Good& g : good) {
        const CommandLine line = Parse(g.args);
        // The action is kPlay for recording and timing as well; which replay mode is meant stands
        // apart, in replay.mode.
        EXPECT_EQ(line.action, CommandLine::Action::kPlay) << line.error;
        EXPECT_EQ(line.replay.mode, g.mode);
        EXPECT_EQ(line.replay.path, g.path);
        EXPECT_EQ(line.replay.present, g.present);
    }
    struct Bad {
        std::vector<const char*> args;
        const char* error;
    };
    // Two replay options are refused even when they are the same option with the same file, and
    // --no-present is refused beside --play as well as on its own.
    const Bad bad[] = {
        {{"--play"}, "--play needs a value FILE"},
        {{"--record="}, "bad value '' for --record: a replay file"},
        {{"--record", "a", "--play", "b"}, "--record, --play and --timedemo go one at a time"},
        {{"--play", "a", "--play", "a"}, "--record, --play and --timedemo go one at a time"},
        {{"--no-present"}, "--no-present goes with --timedemo"},
        {{"--play", "a", "--no-present"}, "--no-present goes with --timedemo"},
        {{"--no-present=1", "--timedemo", "a"}, "--no-present takes no value"},
    };
    for (const Bad& b : bad) {
        const CommandLine line = Parse(b.args);
        EXPECT_EQ(line.action, CommandLine::Action::kError);
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(line.error, b.error);
    }
}

// Files made from this program's committed replay: cut, emptied, of a newer
// format, of the other program; and one that is not there.
TEST(ReplayCommandLine, AReplayThatCannotBePlayedEndsBeforeAnyWindow) {
    const std::string program = CReplay::thisProgramName();
    // The replay of the program under test, because a replay recorded by the other program is
    // refused.
    const std::string committed = std::string(ZORBALT_SOURCE_DIR) + "/tests/replay/data/" + program + ".zrpl";
    std::ifstream in(committed, std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened leaves good empty and stops the test here, before bytes 4
    // and 5 are changed and the first 60 are cut out.
    ASSERT_GT(good.size(), 100u);
    std::string newer = good, foreign = good;
    // Byte 4 holds the format version and byte 5 the program that recorded the file.
    newer[4] = 2;
    // Takes whichever of the two known programs this one is not, so the row works in both builds.
    foreign[5] = char(CReplay::thisProgram() == CReplay::kCurrentProgram ? CReplay::kLegacyProgram
                                                                         : CReplay::kCurrentProgram);
    struct Bad {
        const char* name;
        std::string bytes;  // what the file holds; none for the file that is not there
        // Only the start of the message. "truncated at frame ", for one, is followed by a frame
        // number that depends on the committed file.
        std::string reason;
    };
    const Bad bad[] = {
        {"missing.zrpl", "", "No such file or directory"},
        {"empty.zrpl", "", "not a Zorbalt replay"},
        {"cut.zrpl", good.substr(0, 60), "truncated at frame "},
        {"newer.zrpl", newer, "format version 2, newer than this program reads (1)"},
        {"foreign.zrpl", foreign, "recorded by "},
    };
    for (const Bad& b : bad) {
        const std::string path = testing::TempDir() + b.name;
        // A file left by an earlier run would make the missing one exist.
        std::remove(path.c_str());
        // Goes by the name and not by empty bytes, because empty.zrpl has no bytes either but must
        // exist.
        if (std::string(b.name) != "missing.zrpl") std::ofstream(path, std::ios::binary) << b.bytes;
        for (const char* option : {"--play", "--timedemo"}) {
            // The closing nullptr ends the array as in a real argv and is not part of the count of
            // 3.
            const char* argv[] = {program.c_str(), option, path.c_str(), nullptr};
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const int status = zorbaltMain(3, const_cast<char**>(argv));
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, CReplaySession::kBadReplay) << b.name;
            EXPECT_EQ(out, "") << b.name;  // not even the first trace line: no window
            const std::string line = program + ": cannot play " + path + ": " + b.reason;
            // rfind from position 0 can match only at the very start, so this asks whether err
            // begins with line.
            EXPECT_EQ(err.rfind(line, 0), 0u) << err;
            // Exactly one line end: the user gets one line of explanation and nothing after it.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        std::remove(path.c_str());
    }
}

TEST(ReplayCommandLine, AFileThatCannotBeRecordedIntoIsToldAndTheGamePlaysOn) {
    CReplaySession::Request request;
    request.mode = Mode::kRecord;
    // The folder does not exist, so the file cannot be created.
    request.path = "/nonexistent-folder/game.zrpl";
    CReplaySession session(request);
    testing::internal::CaptureStderr();
    // Unlike a replay that cannot be played, this is no reason to stop: prepare() returns true,
    // and the exit status below stays 0.
    EXPECT_TRUE(session.prepare());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(CReplay::thisProgramName()) +
                  ": cannot record into /nonexistent-folder/game.zrpl: No such file or directory; the game is "
                  "not recorded\n");
    EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
