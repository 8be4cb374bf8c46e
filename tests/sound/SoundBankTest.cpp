// Loading the sound bank: file names, sizes, widening, tails and failures.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/testing/ProgramPathOverride.h"
#include "sound/bCSound.h"
#include "tests/sound/SoundFolder.h"

using zorbalt::soundtest::kRepeats;
using zorbalt::soundtest::kSingles;
using zorbalt::soundtest::RepeatFileName;
using zorbalt::soundtest::SingleFileName;
using zorbalt::soundtest::SoundFolder;

namespace {

// Lengths and capacities are in bytes while mData points to shorts, so the tail checks need a byte
// view. Unsigned bytes compare as 0 to 255.
const unsigned char* Bytes(const SSound* s) { return reinterpret_cast<const unsigned char*>(s->mData); }

// The default files all differ in length or value from the others of their set, so two entries
// loaded in the wrong order would show up in the checks below.
TEST(SoundBankTest, CompleteFolderLoadsBothSetsInTableOrderAndTracesEachSingle) {
    SoundFolder folder;
    CSound sound;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(sound.init());
    ASSERT_TRUE(sound.loadAllSound());
    const std::string trace = testing::internal::GetCapturedStdout();

    std::string expected = "CSound::init\n";
#if ZORBALT_LEGACY
    // The legacy build also prints its two output objects' pointers.
    const auto afterInit = trace.find("Loading sound");
    ASSERT_NE(afterInit, std::string::npos);
    EXPECT_NE(trace.find("mBDACStream AudioStream "), std::string::npos);
    EXPECT_NE(trace.find("BSubscriber mAudioSub "), std::string::npos);
    // The printed pointers cannot be predicted, so everything before the first loading line is
    // taken over as it came; only the two labels above are checked.
    expected = trace.substr(0, afterInit);
#endif
    // Only the singles are traced. The repeats load without a line, so the comparison would also
    // fail if one were printed for them.
    for (int id = 0; id < kSingles; ++id) {
        expected += std::string("Loading sound ") + SingleFileName(id) + "\n";
    }
    EXPECT_EQ(trace, expected);

    ASSERT_EQ(sound.singleCount(), 23u);
    ASSERT_EQ(sound.repeatCount(), 2u);
    for (int id = 0; id < kSingles; ++id) {
        const SSound* s = sound.single(static_cast<unsigned long>(id));
        ASSERT_NE(s, nullptr);
        // Each 8-bit sample becomes a 16-bit one, so the length in bytes is twice the file size:
        // id 22 has 23 samples and a length of 46.
        EXPECT_EQ(s->mLength, 2u * static_cast<uint32>(id + 1)) << "id " << id;
        EXPECT_EQ(s->mData[0], (id + 1) * 256) << "id " << id;
        EXPECT_FALSE(s->mLoop);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->mPos.load(), 0u);
    }
    for (int id = 0; id < kRepeats; ++id) {
        const SSound* s = sound.repeat(static_cast<unsigned long>(id));
        ASSERT_NE(s, nullptr);
        // Repeat files already hold 16-bit samples and keep their size: two samples, 4 bytes.
        EXPECT_EQ(s->mLength, 4u);
        EXPECT_EQ(s->mData[0], 1000 * (id + 1));
        EXPECT_TRUE(s->mLoop);
    }
    // The first id past each set gives null, which is what callers can test for.
    EXPECT_EQ(sound.single(23), nullptr);
    EXPECT_EQ(sound.repeat(2), nullptr);
}

TEST(SoundBankTest, FileSizesGiveLengthsAndCapacities) {
    struct Case {
        bool single;
        std::size_t fileBytes;
        uint32 length;
        uint32 size;
    };
    // A single's length is twice its file size, a repeat's is the file size itself. The capacity
    // is that length rounded up to a multiple of 4096: a single of 4097 bytes gives 8194 and so
    // 12288, a repeat of 4096 stays at 4096, and an empty file has no capacity at all.
    const Case cases[] = {
        {true, 0, 0, 0},          {true, 1, 2, 4096},         {true, 2048, 4096, 4096},
        {true, 4096, 8192, 8192}, {true, 4097, 8194, 12288},  {false, 0, 0, 0},
        {false, 5, 5, 4096},      {false, 4096, 4096, 4096},  {false, 4098, 4098, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.single ? "single of " : "repeat of ") + std::to_string(c.fileBytes));
        SoundFolder folder;
        if (c.single) {
            folder.WriteSingleSize(0, c.fileBytes);
        } else {
            folder.WriteRepeat(0, std::vector<unsigned char>(c.fileBytes, 0x11));
        }
        CSound sound;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(sound.init());
        ASSERT_TRUE(sound.loadAllSound());
        testing::internal::GetCapturedStdout();
        const SSound* s = c.single ? sound.single(0) : sound.repeat(0);
        EXPECT_EQ(s->mLength, c.length);
        EXPECT_EQ(s->mSize, c.size);
    }
}

TEST(SoundBankTest, SamplesAreWidenedOrTakenOverAndTailsFilled) {
    SoundFolder folder;
    folder.WriteSingle(0, {0x00, 0x7F, static_cast<signed char>(0x80), static_cast<signed char>(0xFF), 0x01});
    // Little-endian 0x1234, -1, -32768, then a looping sound shorter than
    // its tail and an odd-length one.
    folder.WriteRepeat(0, {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80});
    folder.WriteRepeat(1, {1, 2, 3, 4, 5});
    CSound sound;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(sound.init());
    ASSERT_TRUE(sound.loadAllSound());
    testing::internal::GetCapturedStdout();

    const SSound* single = sound.single(0);
    // Each signed byte times 256: 0x7F is 127 and gives 32512, 0x80 is -128 and gives -32768, 0xFF
    // is -1 and gives -256.
    const short widened[] = {0, 32512, -32768, -256, 256};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single->mData[i], widened[i]) << "sample " << i;
    // The tail, and the two bytes past the capacity, are silence.
    for (uint32 b = single->mLength; b < single->mSize + 2; ++b) {
        ASSERT_EQ(Bytes(single)[b], 0) << "byte " << b;
    }

    const SSound* loop = sound.repeat(0);
    EXPECT_EQ(loop->mData[0], 0x1234);
    EXPECT_EQ(loop->mData[1], -1);
    EXPECT_EQ(loop->mData[2], -32768);
    // The tail repeats the sound from its start for as long as it is.
    for (uint32 b = loop->mLength; b < loop->mSize; ++b) {
        ASSERT_EQ(Bytes(loop)[b], Bytes(loop)[(b - loop->mLength) % loop->mLength]) << "byte " << b;
    }

    // Odd length: the tail starts at the even offset below it, with the
    // sound's first byte, and still reads no further than the 5 bytes.
    const SSound* odd = sound.repeat(1);
    // With a length of 5 the tail starts at byte 4, so the sound's fifth byte is overwritten by
    // its first. After 1 2 3 4 comes the whole sound from the start, 1 2 3 4 5, and then again.
    const unsigned char expected[] = {1, 2, 3, 4, 1, 2, 3, 4, 5, 1, 2};
    EXPECT_EQ(std::memcmp(Bytes(odd), expected, sizeof expected), 0);
    // The same pattern near the end of the 4096-byte capacity: byte 4094 lies 4090 bytes into the
    // tail, 4090 % 5 is 0, so it holds the first byte, 1.
    EXPECT_EQ(Bytes(odd)[4095 - 1], (4095 - 1 - 4) % 5 + 1);
}

TEST(SoundBankTest, LoadSoundKeepsItsOwnCopyAndResetsThePlayState) {
    SSound record;
    record.mLoop = false;
    short samples[] = {5, 6, 7};
    CSound sound;
    ASSERT_TRUE(sound.loadSound(&record, samples, sizeof samples));
    // Changing the caller's array after the load shows that the record does not point into it.
    samples[0] = 99;
    EXPECT_EQ(record.mData[0], 5);
    EXPECT_EQ(record.mLength, 6u);
    EXPECT_EQ(record.mSize, 4096u);
    EXPECT_FALSE(record.isPlaying());
    // A missing record and missing data are both refused with false.
    EXPECT_FALSE(sound.loadSound(nullptr, samples, sizeof samples));
    EXPECT_FALSE(sound.loadSound(&record, nullptr, 2));
}

// Every file must be there, also those of sounds that are never played; the
// sounds loaded before the failure stay counted.
TEST(SoundBankTest, AnyMissingFileFailsTheLoad) {
    // Runs through the singles first and then the repeats, the order in which the bank loads them.
    // Each round has a new folder with just one file gone.
    for (int i = 0; i < kSingles + kRepeats; ++i) {
        const bool single = i < kSingles;
        const char* name = single ? SingleFileName(i) : RepeatFileName(i - kSingles);
        SCOPED_TRACE(name);
        SoundFolder folder;
        folder.Remove(name);
        CSound sound;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(sound.init());
        EXPECT_FALSE(sound.loadAllSound());
        testing::internal::GetCapturedStdout();
        // The count equals the index of the missing file: without single 5, ids 0 to 4 are counted
        // and no repeat is. Without repeat 1, all 23 singles and one repeat are.
        EXPECT_EQ(sound.singleCount(), single ? static_cast<uint32>(i) : 23u);
        EXPECT_EQ(sound.repeatCount(), single ? 0u : static_cast<uint32>(i - kSingles));
    }
}

TEST(SoundBankTest, AFileThatCannotBeReadFailsTheLoadWithoutHanging) {
    struct Case {
        const char* name;
        bool fifo;
    };
    // Each kind of file is tried in both sets. Opening a pipe for reading normally waits for a
    // writer, and none ever comes here, so a loader that simply opened it would block this test
    // for good.
    const Case cases[] = {
        {"n_gun.22m_8", false}, {"n_gun.22m", false}, {"n_ah3.22m_8", true}, {"n_roul1.22m", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a pipe" : " as a folder"));
        SoundFolder folder;
        if (c.fifo) {
            folder.MakeFifo(c.name);
        } else {
            folder.MakeFolder(c.name);
        }
        CSound sound;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(sound.init());
        EXPECT_FALSE(sound.loadAllSound());
        testing::internal::GetCapturedStdout();
    }
}

// The folder the build generates beside the programs fits the loader.
TEST(SoundBankTest, TheGeneratedSoundFolderLoads) {
    // Uses the build's own program folder in place of a SoundFolder, which would set its own path.
    // As there, the path is set before the application object exists and cleared after it is gone.
    zorbalt::platform::testing::SetProgramFilePath(ZORBALT_PROGRAM_DIR "/zorbalt");
    {
        BApplication app("application/x-qwex-zorbalt");
        CSound sound;
        testing::internal::CaptureStdout();
        const bool loaded = sound.init() && sound.loadAllSound();
        testing::internal::GetCapturedStdout();
        // An expectation and not an assertion: returning here would skip the reset below and leave
        // the path set for later tests.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(sound.singleCount(), 23u);
        EXPECT_EQ(sound.repeatCount(), 2u);
        for (unsigned long id = 0; id < sound.singleCount(); ++id) {
            EXPECT_GT(sound.single(id)->mLength, 0u) << "id " << id;
        }
    }
    zorbalt::platform::testing::SetProgramFilePath(nullptr);
}

}  // namespace
