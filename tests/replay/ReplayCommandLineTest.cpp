// The replay options on the command line, and what the program does before
// any window with a replay it cannot play or a file it cannot record into.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "port/commandline/bCommandLine.h"
#include "app/bZorbaltMain.h"
#include "port/replay/CReplay.h"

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
    const Good good[] = {
        {{}, Mode::kNone, "", true},
        {{"--record", "a.zrpl"}, Mode::kRecord, "a.zrpl", true},
        {{"--play=b.zrpl", "--mute"}, Mode::kPlay, "b.zrpl", true},
        {{"--timedemo", "c.zrpl"}, Mode::kTimedemo, "c.zrpl", true},
        {{"--no-present", "--timedemo", "d.zrpl"}, Mode::kTimedemo, "d.zrpl", false},
        {{"--record", "./--mute"}, Mode::kRecord, "./--mute", true},
        {{"--play", "e.zrpl", "--"}, Mode::kPlay, "e.zrpl", true},
    };
    for (const Good& g : good) {
        const CommandLine line = Parse(g.args);
        EXPECT_EQ(line.action, CommandLine::Action::kPlay) << line.error;
        EXPECT_EQ(line.replay.mode, g.mode);
        EXPECT_EQ(line.replay.path, g.path);
        EXPECT_EQ(line.replay.present, g.present);
    }
    struct Bad {
        std::vector<const char*> args;
        const char* error;
    };
    const Bad bad[] = {
        {{"--play"}, "--play needs a value FILE"},
        {{"--record="}, "bad value '' for --record: a replay file"},
        {{"--record", "a", "--play", "b"}, "--record, --play and --timedemo go one at a time"},
        {{"--play", "a", "--play", "a"}, "--record, --play and --timedemo go one at a time"},
        {{"--no-present"}, "--no-present goes with --timedemo"},
        {{"--play", "a", "--no-present"}, "--no-present goes with --timedemo"},
        {{"--no-present=1", "--timedemo", "a"}, "--no-present takes no value"},
        // A forgotten file name: the next option is not taken for one.
        {{"--record", "--mute"}, "bad value '--mute' for --record: a replay file, not an option"},
        {{"--play=-x"}, "bad value '-x' for --play: a replay file, not an option"},
        {{"--timedemo", "--"}, "bad value '--' for --timedemo: a replay file, not an option"},
    };
    for (const Bad& b : bad) {
        const CommandLine line = Parse(b.args);
        EXPECT_EQ(line.action, CommandLine::Action::kError);
        EXPECT_EQ(line.error, b.error);
    }
}

// Files made from this program's committed replay: cut, emptied, of a newer
// format, of the other program; and one that is not there.
TEST(ReplayCommandLine, AReplayThatCannotBePlayedEndsBeforeAnyWindow) {
    const std::string program = CReplay::thisProgramName();
    const std::string committed = std::string(ZORBALT_SOURCE_DIR) + "/tests/replay/data/" + program + ".zrpl";
    std::ifstream in(committed, std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(good.size(), 100u);
    std::string newer = good, foreign = good;
    newer[4] = 2;
    foreign[5] = char(CReplay::thisProgram() == CReplay::kCurrentProgram ? CReplay::kLegacyProgram
                                                                         : CReplay::kCurrentProgram);
    struct Bad {
        std::string name;
        std::string bytes;  // what the file holds; none for the file that is not there
        std::string reason;
        std::string shown = "";  // how the line shows the name, when not as it is
    };
    const Bad bad[] = {
        {"missing.zrpl", "", "No such file or directory"},
        {"esc\x1b[2J.zrpl", "", "No such file or directory", "esc\\x1b[2J.zrpl"},
        {"fifo.zrpl", "", "not a plain file"},  // a plain read would wait for a writer for ever
        {"large.zrpl", std::string(2 * 1024 * 1024 + 1, 'Z'), "larger than a replay can be (2 MiB)"},
        {"empty.zrpl", "", "not a Zorbalt replay"},
        {"cut.zrpl", good.substr(0, 60), "truncated at frame "},
        {"newer.zrpl", newer, "format version 2, newer than this program reads (1)"},
        {"foreign.zrpl", foreign, "recorded by "},
    };
    for (const Bad& b : bad) {
        const std::string path = testing::TempDir() + b.name;
        std::remove(path.c_str());
        if (b.name == "fifo.zrpl") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (b.reason != "No such file or directory") {
            std::ofstream(path, std::ios::binary) << b.bytes;
        }
        for (const char* option : {"--play", "--timedemo"}) {
            const char* argv[] = {program.c_str(), option, path.c_str(), nullptr};
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            const int status = zorbaltMain(3, const_cast<char**>(argv));
            const std::string out = testing::internal::GetCapturedStdout();
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(status, CReplaySession::kBadReplay) << b.name;
            EXPECT_EQ(out, "") << b.name;  // not even the first trace line: no window
            const std::string line = program + ": cannot play " + testing::TempDir() +
                                     (b.shown.empty() ? b.name : b.shown) + ": " + b.reason;
            EXPECT_EQ(err.rfind(line, 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        std::remove(path.c_str());
    }
}

// A name that cannot be recorded into is refused as a replay that cannot be
// played: one line, the status, no window. A link is never written
// through: the file it names keeps its bytes and mode.
TEST(ReplayCommandLine, ANameThatCannotBeRecordedIntoEndsBeforeAnyWindow) {
    const std::string program = CReplay::thisProgramName();
    const std::string folder = testing::TempDir() + "record-refused/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "a folder.zrpl");
    const std::string mine = folder + "mine";
    std::ofstream(mine, std::ios::binary) << "my own file";
    ASSERT_EQ(chmod(mine.c_str(), 0640), 0);
    std::filesystem::create_symlink(mine, folder + "link.zrpl");
    ASSERT_EQ(mkfifo((folder + "fifo.zrpl").c_str(), 0600), 0);
    struct Bad {
        std::string path;
        std::string reason;
    };
    const Bad bad[] = {
        {"/nonexistent-folder/game.zrpl", "No such file or directory"},
        {folder + "a folder.zrpl", "Is a directory"},
        {"/sys/game.zrpl", "Permission denied"},  // a folder no one may write in, root included
        {folder + "link.zrpl", "a symbolic link (a replay is never written through one)"},
        {folder + "fifo.zrpl", "not a plain file"},
    };
    for (const Bad& b : bad) {
        const char* argv[] = {program.c_str(), "--record", b.path.c_str(), nullptr};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = zorbaltMain(3, const_cast<char**>(argv));
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, CReplaySession::kBadReplay) << b.path;
        EXPECT_EQ(out, "") << b.path;
        EXPECT_EQ(err, program + ": cannot record into " + b.path + ": " + b.reason + "\n");
    }
    std::ifstream in(mine, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my own file");
    struct stat st {};
    ASSERT_EQ(stat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 4)
        << "a temporary file was left";
    std::filesystem::remove_all(folder);
}

}  // namespace
