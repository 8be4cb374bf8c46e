// The engine thread's starts racing the output thread's passes.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sound/bCSound.h"
#include "tests/sound/SoundFolder.h"
#include "tests/sound/SoundTestSupport.h"

using zorbalt::soundtest::kSingles;
using zorbalt::soundtest::Ramp;
using zorbalt::soundtest::SoundFolder;
using zorbalt::soundtest::SpinUntil;
using zorbalt::soundtest::WaitUntil;

namespace {

constexpr long kPassBytes = 2048;  // 256 samples of each sound a 16-bit pass

// Runs passes back to back, as the output's thread would, and counts them.
class PassThread {
public:
    PassThread(CSound& sound, bool mixTypes)
        : mMixTypes(mixTypes), mThread([this, &sound] {
              std::vector<short> b16(kPassBytes / 2);
              [[maybe_unused]] std::vector<float> bf(kPassBytes / 4);
              while (mRunning.load()) {
                  const bool floatPass = mMixTypes && mPasses.load() % 2 != 0;
#if !ZORBALT_LEGACY
                  if (floatPass) {
                      sound.processFloat(bf.data(), kPassBytes);
                  } else {
                      sound.process(reinterpret_cast<char*>(b16.data()), kPassBytes);
                  }
#else
                  static_cast<void>(floatPass);  // no float pass in this build
                  sound.process(reinterpret_cast<char*>(b16.data()), kPassBytes);
#endif
                  mPasses.fetch_add(1);
              }
          }) {}
    ~PassThread() {
        mRunning.store(false);
        mThread.join();
    }
    PassThread(const PassThread&) = delete;
    PassThread& operator=(const PassThread&) = delete;

    long passes() const { return mPasses.load(); }

private:
    const bool mMixTypes;
    std::atomic<bool> mRunning{true};
    std::atomic<long> mPasses{0};
    std::thread mThread;
};

bool Load(SoundFolder& folder, CSound& sound) {
    static_cast<void>(folder);
    testing::internal::CaptureStdout();
    const bool ready = sound.init() && sound.loadAllSound();
    testing::internal::GetCapturedStdout();
    return ready;
}

// Starting only sounds that are not playing gives every start exactly one
// end, so the count must come back to 0; restarts must still all end.
TEST(SoundRaceTest, StartsAndEndsKeepTheActiveCountExact) {
    SoundFolder folder;
    // Odd ids are at most 2 samples long, so that ends come thick and fast.
    for (int id = 0; id < kSingles; ++id) {
        folder.WriteSingle(id, Ramp(id % 2 != 0 ? id % 3 : 40 + 29 * id));
    }
    CSound sound;
    ASSERT_TRUE(Load(folder, sound));
    auto allEnded = [&] {
        for (unsigned long id = 0; id < 23; ++id) {
            if (sound.hasSingle(id)) return false;
        }
        return true;
    };
    // The deadline only guards against a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    {
        PassThread output(sound, true);
        // Rounds go on until many starts have come and gone, whatever the
        // scheduler does.
        long fresh = 0;
        for (long round = 0; round < 200000 || fresh < 5000; ++round) {
            const auto id = static_cast<unsigned long>(round % 23);
            if (!sound.hasSingle(id)) {
                sound.addSingle(id);
                ++fresh;
            }
            if ((round & 0xFFF) == 0 && std::chrono::steady_clock::now() > deadline) break;
        }
        EXPECT_TRUE(WaitUntil(allEnded));
        EXPECT_GE(fresh, 5000);
        EXPECT_EQ(sound.singleActive(), 0);

        long restarts = 0;
        const long passesBefore = output.passes();
        for (; restarts < 200000 || output.passes() < passesBefore + 20000; ++restarts) {
            sound.addSingle(static_cast<unsigned long>(restarts % 23));
            if ((restarts & 0xFFF) == 0 && std::chrono::steady_clock::now() > deadline) break;
        }
        EXPECT_TRUE(WaitUntil(allEnded));
        EXPECT_GE(sound.singleActive(), 0);
        EXPECT_LE(sound.singleActive(), restarts);
    }
    for (unsigned long id = 0; id < 23; ++id) {
        EXPECT_EQ(sound.single(id)->mPos.load(), sound.single(id)->mLength) << "id " << id;
    }
}

// A restart aimed at the pass that mixes the end of the sound: it must not
// be swallowed by that end. A kept restart plays all 1000 samples again,
// which takes four passes, so the sound cannot end before three more passes
// have completed.
TEST(SoundRaceTest, ARestartDuringTheLastPassOfASoundIsKept) {
    SoundFolder folder;
    folder.WriteSingle(0, Ramp(1000));
    CSound sound;
    ASSERT_TRUE(Load(folder, sound));
    PassThread output(sound, false);
    int swallowed = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        ASSERT_TRUE(SpinUntil([&] { return !sound.hasSingle(0); }));
        const long started = output.passes();
        sound.addSingle(0);
        // Three or four passes in, the last pass of this play is under way.
        const long aim = started + 3 + trial % 2;
        ASSERT_TRUE(SpinUntil([&] { return output.passes() >= aim; }));
        const long restarted = output.passes();
        sound.addSingle(0);
        ASSERT_TRUE(SpinUntil([&] { return !sound.hasSingle(0); }));
        if (output.passes() < restarted + 3) ++swallowed;
    }
    EXPECT_EQ(swallowed, 0);
}

}  // namespace
