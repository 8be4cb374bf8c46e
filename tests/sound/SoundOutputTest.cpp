// CSound over the real output: its life cycle and trace, the silent
// fallback, and a sound found in what SDL's disk driver wrote.
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sound/bCSound.h"
#include "tests/sound/SoundFolder.h"
#include "tests/sound/SoundTestSupport.h"

using zorbalt::soundtest::kSingles;
using zorbalt::soundtest::ScopedEnv;
using zorbalt::soundtest::SingleFileName;
using zorbalt::soundtest::Ramp;
using zorbalt::soundtest::SoundFolder;
using zorbalt::soundtest::WaitUntil;

namespace {

// The trace expected from a complete load: one line for each single in id order and none for the
// repeats.
std::string LoadingLines() {
    std::string lines;
    for (int id = 0; id < kSingles; ++id) {
        lines += std::string("Loading sound ") + SingleFileName(id) + "\n";
    }
    return lines;
}

// The legacy build's init names its two output objects by pointer.
std::string StripOutputPointers(const std::string& trace) {
#if ZORBALT_LEGACY
    // Pointer values change from run to run, so both forms, a hex number and the "(nil)" printed
    // for null, are swapped for a fixed marker. A trace that does not fit the pattern stays as it
    // is and fails the later comparison.
    static const std::regex pointers(
        "CSound::init\nmBDACStream AudioStream (0x[0-9a-f]+|\\(nil\\))\n"
        "BSubscriber mAudioSub (0x[0-9a-f]+|\\(nil\\))\n");
    return std::regex_replace(trace, pointers, "CSound::init\n[outputs]\n",
                              std::regex_constants::format_first_only);
#else
    return trace;
#endif
}

#if ZORBALT_LEGACY
const char* const kInitLines = "CSound::init\n[outputs]\n";
// Only a subscriber still there is stopped by the destructor.
const char* const kDestructorLines = "CSound::~CSound\n";
#else
const char* const kInitLines = "CSound::init\n";
// The destructor stops the sound whether or not stop() was called before, so its stop line comes
// on top of those from the test's own calls.
const char* const kDestructorLines = "CSound::~CSound\nCSound::stop\n";
#endif

TEST(SoundLifeTest, StartStopAndDestructionTraceAndAStopIsFinal) {
    SoundFolder folder;
    // Carried out of the block because the sound must be destroyed inside it, while its
    // destructor's lines are still being captured.
    bool stillPlaying = false;
    testing::internal::CaptureStdout();
    {
        CSound sound;
        const bool ready = sound.init() && sound.loadAllSound();
        if (ready) {
            sound.start();
            sound.stop();
            sound.stop();
            // No output is left: the start does nothing and nothing mixes.
            sound.start();
            sound.addSingle(0);
            // Id 0 is a single sample, so an output still running would end it in its first pass.
            // The wait gives such a pass time to happen before the check.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stillPlaying = sound.hasSingle(0);
        }
    }
    const std::string trace = StripOutputPointers(testing::internal::GetCapturedStdout());
    EXPECT_EQ(trace, kInitLines + LoadingLines() +
                         "CSound::start\nCSound::stop\nCSound::stop\nCSound::start\n" +
                         kDestructorLines);
    EXPECT_TRUE(stillPlaying);
}

TEST(SoundLifeTest, InitFailsCleanlyWithoutADeviceAFolderOrAnApplication) {
    enum class Missing { kDevice, kSoundFolder, kApplication };
    for (Missing missing : {Missing::kDevice, Missing::kSoundFolder, Missing::kApplication}) {
        SCOPED_TRACE(static_cast<int>(missing));
        std::optional<SoundFolder> folder;
        // The SoundFolder owns the application object, so leaving it out altogether is what takes
        // the application away.
        if (missing != Missing::kApplication) folder.emplace();
        if (missing == Missing::kSoundFolder) folder->RemoveSoundFolder();
        std::optional<ScopedEnv> driver;
        // SDL picks its audio driver from this variable, and a name it does not know makes opening
        // the device fail.
        if (missing == Missing::kDevice) driver.emplace("SDL_AUDIODRIVER", "no-such-driver");

        testing::internal::CaptureStdout();
        {
            CSound sound;
            EXPECT_FALSE(sound.init());
        }
        const std::string trace = StripOutputPointers(testing::internal::GetCapturedStdout());
        // The trace is the same for all three causes: the init lines are printed before the
        // failure, and the destructor still goes through stop.
        EXPECT_EQ(trace, std::string(kInitLines) + "CSound::~CSound\nCSound::stop\n");
    }
}

// The whole road: engine start, the output's thread, SDL's disk driver.
TEST(SoundLifeTest, AStartedSoundReachesTheOutputFile) {
    SoundFolder folder;
    const std::vector<signed char> ramp = Ramp(700);
    folder.WriteSingle(3, ramp);
    // Lands beside the sound folder inside the temporary directory, so it is deleted with it.
    const std::string out = folder.Path("../disk.raw");
    // The driver and its file have to be in the environment before init() opens the output.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "5");
    testing::internal::CaptureStdout();
    {
        CSound sound;
        ASSERT_TRUE(sound.init() && sound.loadAllSound());
        sound.start();
        sound.addSingle(3);
        // The sound counts as ended once its last sample is mixed, which can be before the driver
        // has written that buffer. The file is therefore read only after the stop and the
        // destructor.
        EXPECT_TRUE(WaitUntil([&] { return !sound.hasSingle(3); }));
        sound.stop();
    }
    testing::internal::GetCapturedStdout();

    std::ifstream in(out, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#if ZORBALT_LEGACY
    using Value = short;
    auto expected = [](signed char s) { return static_cast<Value>(s * 256); };
#else
    using Value = float;
    auto expected = [](signed char s) { return static_cast<Value>(s) / 128.0f; };
#endif
    std::vector<Value> values(raw.size() / sizeof(Value));
    std::memcpy(values.data(), raw.data(), values.size() * sizeof(Value));
    // The output already runs when the sound is started, so an unknown stretch of silence comes
    // first. Skipping zeros finds the right place only if the ramp's first sample is not itself
    // zero.
    std::size_t first = 0;
    while (first < values.size() && values[first] == 0) ++first;
    // 700 samples of four values need 2800. Stopping here also keeps the loop below from reading
    // past the end.
    ASSERT_GE(values.size() - first, ramp.size() * 4) << "the sound is not in the file";
    for (std::size_t k = 0; k < ramp.size(); ++k) {
        for (std::size_t v = 0; v < 4; ++v) {
            ASSERT_EQ(values[first + 4 * k + v], expected(ramp[k])) << "sample " << k;
        }
    }
    // Nothing but silence may follow, so a sound played twice or a leftover piece of it would fail
    // here.
    for (std::size_t v = first + ramp.size() * 4; v < values.size(); ++v) {
        ASSERT_EQ(values[v], 0) << "value " << v;
    }
}

}  // namespace
