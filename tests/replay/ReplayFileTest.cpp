// The replay file read back from hostile bytes: every damaged, cut, foreign
// or newer file gives its one reason, and a good one decodes to what was
// encoded.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "port/replay/CFrameStats.h"
#include "port/replay/CReplayFile.h"
#include "port/replay/CReplayPlayer.h"
#include "platform/app/AppDefs.h"

namespace {

// Three frames: a shot with the pointer moving, a frame of nothing, and a
// frame with an unknown code and three clock reads; a check on the last.
CReplay SmallReplay() {
    CReplay r;
    r.seed = 0xDEADBEEF;
    r.clocks = {5000000, 5040123, 5079999, 5080004, 5080010};
    // The first number is the read's place within its frame, counted from 0. Frame 0 lists reads 0
    // and 2 and leaves out read 1; the last entry starts at 0 again because it belongs to frame 2.
    r.reads = {
        {0, CEngineInput::kMouseX, 700}, {2, CEngineInput::kButtonDown, 1}, {0, CEngineInput::kMouseX, -3}};
    // The last two numbers are running ends into reads and clocks, not counts. Frame 1 repeats 2
    // and 2 because it read nothing; frame 2 ends at 3 and 5, so it owns one read and three
    // clocks.
    r.frames = {{true, FourCC("mFuz"), 700, -400, 2, 2},
                {false, 0, 0, 0, 2, 2},
                {true, 0x12345678, -1, 2147483647, 3, 5}};
    SEngineCheck check{0xCAFEF00D, 199, 1, 5, 0, 358};
    r.checks = {{2, check}};
    r.ending = CReplay::Ending::kStopped;
    r.endNerdsLeft = 199;
    r.endShots = 1;
    return r;
}

TEST(ReplayFile, DecodesWhatItEncoded) {
    const CReplay r = SmallReplay();
    const std::vector<uint8> bytes = CReplayFile::encode(r);
    CReplay back;
    std::string error;
    ASSERT_TRUE(CReplayFile::decode(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.clocks, r.clocks);
    ASSERT_EQ(back.frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(back.frames[f].taken, r.frames[f].taken);
        EXPECT_EQ(back.frames[f].code, r.frames[f].code);
        EXPECT_EQ(back.frames[f].first, r.frames[f].first);
        EXPECT_EQ(back.frames[f].second, r.frames[f].second);
        EXPECT_EQ(back.frames[f].readsEnd, r.frames[f].readsEnd);
        EXPECT_EQ(back.frames[f].clocksEnd, r.frames[f].clocksEnd);
    }
    ASSERT_EQ(back.reads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.reads[i].index, r.reads[i].index);
        EXPECT_EQ(back.reads[i].field, r.reads[i].field);
        EXPECT_EQ(back.reads[i].value, r.reads[i].value);
    }
    ASSERT_EQ(back.checks.size(), 1u);
    EXPECT_EQ(back.checks[0].frame, 2u);
    EXPECT_EQ(back.checks[0].values, r.checks[0].values);
    EXPECT_EQ(back.ending, r.ending);
    EXPECT_EQ(back.endNerdsLeft, 199u);
    EXPECT_EQ(back.endShots, 1u);
}

TEST(ReplayFile, RefusesBadFilesWithOneReason) {
    const std::vector<uint8> good = CReplayFile::encode(SmallReplay());
    auto with = [&](size_t at, uint8 value) {
        std::vector<uint8> b = good;
        b[at] = value;
        return b;
    };
    auto cut = [&](size_t length) { return std::vector<uint8>(good.begin(), good.begin() + long(length)); };
    std::vector<uint8> longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8> bytes;
        std::string reason;
    };
    // The version sits at byte 4, the program at byte 5, and the first frame at byte 10 with its
    // command code at byte 11. So cut(9) loses part of the header, while cut(10) keeps it whole
    // and fails only at frame 0. The GIF bytes number 11, more than a header, so their content
    // gets them refused, not their length.
    const Case cases[] = {
        {"empty", {}, "not a Zorbalt replay"},
        {"another file", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0}, "not a Zorbalt replay"},
        {"header cut", cut(9), "not a Zorbalt replay"},
        {"newer format", with(4, 2), "format version 2, newer than this program reads (1)"},
#if ZORBALT_LEGACY
        {"other program", with(5, 1), "recorded by zorbalt, not by zorbalt.x86"},
#else
        {"other program", with(5, 2), "recorded by zorbalt.x86, not by zorbalt"},
#endif
        {"unknown program", with(5, 9),
         std::string("recorded by an unknown program, not by ") +
             CReplay::programName(CReplay::thisProgram())},
        {"no frames at all", cut(10), "truncated at frame 0"},
        {"inside the first frame", cut(13), "truncated at frame 0"},
        {"reserved flag bits", with(10, 0x20), "damaged at frame 0"},
        {"command code out of range", with(11, 6), "damaged at frame 0"},
        {"cut in the last frame", cut(good.size() - 6), "truncated at frame 2"},
        {"no end counts", cut(good.size() - 2), "truncated at its end"},
        {"bytes after the end", longer, "damaged at its end"},
    };
    // The whole text is compared, so a file refused for the wrong reason fails too.
    for (const Case& c : cases) {
        CReplay replay;
        std::string error;
        EXPECT_FALSE(CReplayFile::decode(c.bytes.data(), c.bytes.size(), replay, error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

// Under the sanitizers this shows no byte of a damaged file is read out of
// bounds; a file that still decodes must hold lists that agree.
TEST(ReplayFile, EveryCutAndEveryChangedByteIsReadSafely) {
    const std::vector<uint8> good = CReplayFile::encode(SmallReplay());
    CReplay replay;
    std::string error;
    // Stops one short of the full size, because the whole file does decode. Each prefix is copied
    // to a vector of just its length, so that a read past the cut leaves the allocation and a
    // sanitizer can see it.
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8> cut(good.begin(), good.begin() + long(length));
        EXPECT_FALSE(CReplayFile::decode(cut.data(), cut.size(), replay, error)) << length;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        // The lowest and highest byte, both sides of the top bit, and the old value with its low
        // bit flipped, as 2 to 3. A value equal to the old byte leaves the file good, and the
        // checks below must hold for it as well.
        for (uint8 value : {uint8(0x00), uint8(0x7F), uint8(0x80), uint8(0xFF), uint8(good[at] ^ 1)}) {
            std::vector<uint8> changed = good;
            changed[at] = value;
            if (!CReplayFile::decode(changed.data(), changed.size(), replay, error)) continue;
            // The ends may not fall, and the last must equal the list's size, or a frame would
            // point past the list or leave entries without a frame. With no frames both lists must
            // be empty.
            uint32 reads = 0, clocks = 0;
            for (const SReplayFrame& frame : replay.frames) {
                EXPECT_GE(frame.readsEnd, reads);
                EXPECT_GE(frame.clocksEnd, clocks);
                reads = frame.readsEnd;
                clocks = frame.clocksEnd;
            }
            EXPECT_EQ(reads, replay.reads.size());
            EXPECT_EQ(clocks, replay.clocks.size());
            for (const SReplayCheck& check : replay.checks) EXPECT_LT(check.frame, replay.frames.size());
        }
    }
}

TEST(ReplayFile, LoadsFilesAndNamesWhatKeepsOneFromBeingRead) {
    const std::string path = testing::TempDir() + "replay-file-test.zrpl";
    const std::vector<uint8> bytes = CReplayFile::encode(SmallReplay());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before load opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    CReplay replay;
    std::string error;
    EXPECT_TRUE(CReplayFile::load(path.c_str(), replay, error)) << error;
    EXPECT_EQ(replay.frames.size(), 3u);
    std::remove(path.c_str());

    EXPECT_FALSE(CReplayFile::load(path.c_str(), replay, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(CReplayFile::load(testing::TempDir().c_str(), replay, error));
    EXPECT_EQ(error, "not a plain file");
}

// Live input during playback: the quit keys act and end the replay; any
// other command the port held gives way to the recorded one.
TEST(ReplayPlayer, LiveInputGivesWayButForTheQuitKeys) {
    const CReplay replay = SmallReplay();
    CReplayPlayer player(replay, {});
    // The live code equals the recorded one, so it is the coordinates, 10 and 20 against 700 and
    // -400, that show the recorded command took over.
    uint32 code = FourCC("mFuz");
    int32 first = 10, second = 20;
    EXPECT_TRUE(player.command(true, code, first, second));
    EXPECT_EQ(code, FourCC("mFuz"));
    EXPECT_EQ(first, 700);
    EXPECT_EQ(second, -400);
    EXPECT_EQ(player.pointer(CEngineInput::kMouseX, 5), 700);
    // The frame's second read, index 1, has no entry in the replay and gives 0; the third, index
    // 2, gives the recorded 1 although the live value is again 0.
    EXPECT_EQ(player.pointer(CEngineInput::kButtonDown, 0), 0);
    EXPECT_EQ(player.pointer(CEngineInput::kButtonDown, 0), 1);
    EXPECT_EQ(player.clock(), 5000000);
    EXPECT_EQ(player.clock(), 5040123);

    CReplayPlayer quitting(replay, {});
    code = FourCC("mArm");
    first = 7;
    EXPECT_TRUE(quitting.command(true, code, first, second));
    EXPECT_EQ(code, FourCC("mArm"));
    EXPECT_EQ(first, 7);
    // Playback ends with recorded frames left over, yet quitting does not count as a mismatch.
    EXPECT_FALSE(quitting.moreFrames());
    EXPECT_FALSE(quitting.failed());
}

TEST(FrameStats, MedianAndP99ByNearestRank) {
    CFrameStats stats;
    EXPECT_EQ(stats.percentile(50), 0);
    // Added from largest to smallest, so percentile cannot rely on the order of arrival. Of 100
    // values the 50th is 50000, where averaging the middle two would give 50500.
    for (bigtime_t t = 100; t >= 1; --t) stats.add(t * 1000);
    EXPECT_EQ(stats.percentile(50), 50000);
    EXPECT_EQ(stats.percentile(99), 99000);
    EXPECT_EQ(stats.percentile(100), 100000);
    // 100 frames over 2000000 microseconds make 50.0 fps; the frame work times do not enter the
    // rate.
    EXPECT_EQ(stats.summary(2000000),
              "timedemo: 100 frames, 2.000 s, 50.0 fps, frame work median 50.000 ms, p99 99.000 ms");
}

}  // namespace
