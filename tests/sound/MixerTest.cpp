// The mixing passes, called directly as the output's thread would.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/bCSound.h"
#include "tests/sound/SoundFolder.h"
#include "tests/sound/SoundTestSupport.h"

using zorbalt::soundtest::Ramp;
using zorbalt::soundtest::SoundFolder;

namespace {

// One pass's buffer in bytes, so 2048 shorts or 1024 floats. Each sample takes four output values,
// and the positions and end points checked below, such as 1024 and 488, are worked out from this
// size and must change with it.
constexpr long kBytes = 4096;

class MixerTest : public testing::Test {
protected:
    // Runs setup before anything is loaded, so that a rewritten file is the one the sound reads.
    // The capture keeps the load trace out of the test output. The assertion returns from this
    // helper only, so a failed load is reported but the calling test goes on.
    void Load(const std::function<void(SoundFolder&)>& setup = {}) {
        if (setup) setup(mFolder);
        testing::internal::CaptureStdout();
        const bool ok = mSound.init() && mSound.loadAllSound();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
    }

    // Runs one pass on the test's own thread; these tests never call start(). The prefill shows
    // whether a pass added to the buffer, replaced its contents or left it alone.
    std::vector<short> Pass16(short prefill = 0) {
        std::vector<short> b(kBytes / 2, prefill);
        mSound.process(reinterpret_cast<char*>(b.data()), kBytes);
        return b;
    }
#if !ZORBALT_LEGACY
    // The count passed on is in bytes, as for the 16-bit pass, although the buffer is typed as
    // float.
    std::vector<float> PassFloat(float prefill = 0.0f) {
        std::vector<float> b(kBytes / 4, prefill);
        mSound.processFloat(b.data(), kBytes);
        return b;
    }
#endif
    // Byte offset into the widened 16-bit data, so it advances by 2 for each sample whatever the
    // output type. The id must be a loaded one, because single() gives null past the count.
    uint32 Pos(unsigned long id) { return mSound.single(id)->mPos.load(); }

    SoundFolder mFolder;
    CSound mSound;
};

TEST_F(MixerTest, NothingStartedOrABadCallLeavesTheBufferAsHandedOver) {
    Load();
    EXPECT_EQ(mSound.singleActive() + mSound.repeatActive(), 0);
    EXPECT_EQ(Pass16(0x1234), std::vector<short>(kBytes / 2, 0x1234));
#if !ZORBALT_LEGACY
    EXPECT_EQ(PassFloat(0.5f), std::vector<float>(kBytes / 4, 0.5f));
#endif

    // With a sound started, a call that wrongly mixed would show: id 0 is one nonzero sample, so a
    // single pass would change the buffer, move the position to 2 and end the sound.
    mSound.addSingle(0);
    std::vector<short> b(kBytes / 2, 7);
#if !ZORBALT_LEGACY
    media_raw_audio_format f;
    f.format = media_raw_audio_format::B_AUDIO_SHORT;
    CSound::sPlayBuffer(nullptr, b.data(), kBytes, f);
    CSound::sPlayBuffer(&mSound, nullptr, kBytes, f);
    CSound::sPlayBuffer(&mSound, b.data(), 0, f);
    // Sample types the callback is expected to pass over, leaving both the buffer and the play
    // position as they were.
    for (uint32 other : {0x4u, 0x11u, 0x1u, 0u}) {
        f.format = other;
        CSound::sPlayBuffer(&mSound, b.data(), kBytes, f);
    }
#else
    char* bytes = reinterpret_cast<char*>(b.data());
    // The stream entry returns true for a bad call as well, so the result says nothing about
    // whether something was mixed.
    EXPECT_TRUE(CSound::streamEntry(nullptr, bytes, kBytes, nullptr));
    EXPECT_TRUE(CSound::streamEntry(&mSound, nullptr, kBytes, nullptr));
    EXPECT_TRUE(CSound::streamEntry(&mSound, bytes, 0, nullptr));
#endif
    EXPECT_EQ(b, std::vector<short>(kBytes / 2, 7));
    EXPECT_TRUE(mSound.hasSingle(0));
    EXPECT_EQ(Pos(0), 0u);
}

TEST_F(MixerTest, OutputCallbackRunsThePassOfItsSampleType) {
    Load([](SoundFolder& f) { f.WriteSingle(0, {64}); });
    std::vector<short> b(kBytes / 2, 0);
    mSound.addSingle(0);
#if !ZORBALT_LEGACY
    media_raw_audio_format f;
    f.format = media_raw_audio_format::B_AUDIO_SHORT;
    CSound::sPlayBuffer(&mSound, b.data(), kBytes, f);
    // One sample fills values 0 to 3, so index 3 is the last one it reaches. The 16-bit result is
    // 64 * 256 = 16384, the float one 64 / 128 = 0.5.
    EXPECT_EQ(b[3], 64 * 256);

    std::vector<float> fb(kBytes / 4, 0.0f);
    // The 16-bit pass has already ended the one-sample sound, so the float pass needs a start of
    // its own.
    mSound.addSingle(0);
    f.format = media_raw_audio_format::B_AUDIO_FLOAT;
    CSound::sPlayBuffer(&mSound, fb.data(), kBytes, f);
    EXPECT_EQ(fb[3], 0.5f);
#else
    EXPECT_TRUE(CSound::streamEntry(&mSound, reinterpret_cast<char*>(b.data()), kBytes, nullptr));
    EXPECT_EQ(b[3], 64 * 256);
#endif
    EXPECT_FALSE(mSound.hasSingle(0));
}

// Ids 0 to 9 are five samples of one value each, so every row's sounds end
// in its pass, and both the four-at-a-time and the one-at-a-time steps are
// checked.
TEST_F(MixerTest, SumsAreLimitedNeverWrapped) {
    constexpr int kSamples = 5;
    Load([](SoundFolder& f) {
        const signed char v[] = {117, 117, -117, -117, -128, 1, 116, 116, -116, -116};
        for (int id = 0; id < 10; ++id) f.WriteSingle(id, std::vector<signed char>(kSamples, v[id]));
    });
    struct Case16 {
        std::vector<unsigned long> ids;
        short prefill;
        short expected;
    };
    // The last two rows show that the limit applies to the sum: 32767 + 256 is cut to 32767, while
    // -32768 + 256 = -32512 is in range and stays, although the prefill itself lies below the
    // lower limit.
    const Case16 cases16[] = {
        {{0, 1}, 0, 32767},      // 29952 + 29952
        {{2, 3}, 0, -32767},     // the lower limit is -32767
        {{4}, 0, -32767},        // even for one sound at -32768
        {{5}, 1000, 1256},       // added to what the buffer holds
        {{5}, 32767, 32767},
        {{5}, -32768, -32512},
    };
    for (const Case16& c : cases16) {
        SCOPED_TRACE("16-bit, first id " + std::to_string(c.ids[0]));
        // The ids of a row are started together so that one pass has to add them up.
        for (unsigned long id : c.ids) mSound.addSingle(id);
        const std::vector<short> b = Pass16(c.prefill);
        for (int v = 0; v < 4 * kSamples; ++v) EXPECT_EQ(b[v], c.expected) << "value " << v;
        // Value 20 is the first one after the five samples and must still hold the prefill, so the
        // pass writes no further than the sound reaches.
        EXPECT_EQ(b[4 * kSamples], c.prefill);
        EXPECT_EQ(mSound.singleActive(), 0);
    }
#if !ZORBALT_LEGACY
    struct CaseFloat {
        std::vector<unsigned long> ids;
        float prefill;
        float expected;
    };
    // Exact comparison works here because every sample divided by 128 is a float without rounding,
    // and the limits are exactly 1 and -1.
    const CaseFloat casesFloat[] = {
        {{6, 7}, 0.25f, 1.0f},   // 0.90625 twice
        {{8, 9}, 0.0f, -1.0f},
        {{4}, 0.0f, -1.0f},
        {{5}, 0.5f, 1.0f / 128},  // the buffer is cleared first
    };
    for (const CaseFloat& c : casesFloat) {
        SCOPED_TRACE("float, first id " + std::to_string(c.ids[0]));
        for (unsigned long id : c.ids) mSound.addSingle(id);
        const std::vector<float> b = PassFloat(c.prefill);
        for (int v = 0; v < 4 * kSamples; ++v) EXPECT_EQ(b[v], c.expected) << "value " << v;
        // Past the end of the sound the float buffer holds 0 and not the prefill, unlike the
        // 16-bit one.
        EXPECT_EQ(b[4 * kSamples], 0.0f);
        EXPECT_EQ(mSound.singleActive(), 0);
    }
#endif
}

TEST_F(MixerTest, EachSampleFillsTwoStereoFramesAndLongSoundsGoOnWithoutAGap) {
    const std::vector<signed char> ramp = Ramp(1000);
    Load([&](SoundFolder& f) { f.WriteSingle(10, ramp); });
    mSound.addSingle(10);
    // 4096 bytes of 16-bit output take 512 samples.
    std::vector<short> b = Pass16();
    // 512 samples at two bytes each.
    EXPECT_EQ(Pos(10), 1024u);
    for (int k = 0; k < 512; ++k) {
        for (int v = 0; v < 4; ++v) ASSERT_EQ(b[4 * k + v], ramp[k] * 256) << k;
    }
    b = Pass16();
    // The second pass picks up at sample 512 and has 1000 - 512 = 488 left. The values after them
    // stay at the 0 the buffer was handed over with.
    for (int k = 0; k < 488; ++k) ASSERT_EQ(b[4 * k], ramp[512 + k] * 256) << k;
    for (int v = 488 * 4; v < kBytes / 2; ++v) ASSERT_EQ(b[v], 0) << v;
    EXPECT_FALSE(mSound.hasSingle(10));

#if !ZORBALT_LEGACY
    // 4096 bytes of float output take 256 samples.
    mSound.addSingle(10);
    std::vector<float> fb = PassFloat();
    // A float value is twice as wide, so the same byte count covers half the samples: 256 of them,
    // or 512 bytes of sound data.
    EXPECT_EQ(Pos(10), 512u);
    for (int k = 0; k < 256; ++k) {
        for (int v = 0; v < 4; ++v) ASSERT_EQ(fb[4 * k + v], ramp[k] / 128.0f) << k;
    }
    fb = PassFloat();
    EXPECT_EQ(fb[0], ramp[256] / 128.0f);
    EXPECT_EQ(Pos(10), 1024u);
#endif
}

TEST_F(MixerTest, AStartWhilePlayingRestartsAtTheNextPassWithoutAnEndOfItsOwn) {
    const std::vector<signed char> ramp = Ramp(1000);
    Load([&](SoundFolder& f) { f.WriteSingle(2, ramp); });
    mSound.addSingle(2);
    Pass16();
    ASSERT_EQ(Pos(2), 1024u);
    // This second start comes with 488 samples left. Had it been ignored, the next pass would play
    // from sample 512 and end the sound.
    mSound.addSingle(2);
    EXPECT_TRUE(mSound.hasSingle(2));
    // Each addSingle raises the count, also for a sound that is already playing. The restarted
    // sound ends only once, so the count comes down to 1 and not to 0.
    EXPECT_EQ(mSound.singleActive(), 2);
    const std::vector<short> b = Pass16();
    EXPECT_EQ(b[0], ramp[0] * 256);
    EXPECT_EQ(b[4 * 511], ramp[511] * 256);
    // The position went from 0 to 1024 again; without the restart it would have stopped at the
    // sound's length of 2000.
    EXPECT_EQ(Pos(2), 1024u);
    EXPECT_TRUE(mSound.hasSingle(2));
    Pass16();
    EXPECT_FALSE(mSound.hasSingle(2));
    EXPECT_EQ(mSound.singleActive(), 1);
    // Still counted as started: the passes run but mix nothing.
    EXPECT_EQ(Pass16(9), std::vector<short>(kBytes / 2, 9));
#if !ZORBALT_LEGACY
    EXPECT_EQ(PassFloat(0.5f), std::vector<float>(kBytes / 4, 0.0f));
#endif
}

TEST_F(MixerTest, HasSingleHoldsUntilThePassThatMixesTheLastSample) {
    struct Case {
        unsigned long id;
        int samples;
        int passes;
    };
    // The passes are the samples divided by 512 and rounded up, so 512 fit in one and 513 need
    // two. An empty sound is the exception: it also counts as playing until one pass has seen it.
    const Case cases[] = {{13, 0, 1}, {14, 1, 1}, {15, 512, 1}, {16, 513, 2}, {17, 1100, 3}};
    Load([&](SoundFolder& f) {
        for (const Case& c : cases) f.WriteSingle(static_cast<int>(c.id), Ramp(c.samples));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.samples) + " samples");
        mSound.addSingle(c.id);
        int passes = 0;
        // The limit of ten passes turns a sound that never ends into a failed check instead of an
        // endless loop.
        while (mSound.hasSingle(c.id) && passes < 10) {
            Pass16();
            ++passes;
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(Pos(c.id), 2u * static_cast<uint32>(c.samples));
        EXPECT_EQ(mSound.singleActive(), 0);
    }
}

TEST_F(MixerTest, IdsAtOrAboveTheCountAreIgnored) {
    Load();
    // 23 is the first id past the singles, and ULONG_MAX would show a check that wraps or narrows
    // the id. For the repeats below, the first such id is 2.
    for (unsigned long id : {23ul, 29ul, 30ul, ULONG_MAX}) {
        mSound.addSingle(id);
        EXPECT_FALSE(mSound.hasSingle(id));
    }
#if !ZORBALT_LEGACY
    for (unsigned long id : {2ul, 9ul, 10ul, ULONG_MAX}) {
        mSound.addRepeat(id);
        mSound.toggleRepeat(id);
        EXPECT_FALSE(mSound.hasRepeat(id));
    }
#endif
    EXPECT_EQ(mSound.singleActive(), 0);
    EXPECT_EQ(mSound.repeatActive(), 0);
}

#if !ZORBALT_LEGACY
TEST_F(MixerTest, RepeatMarksCountOnceAndAreNeverMixed) {
    Load();
    mSound.addRepeat(0);
    // Unlike a second addSingle, a second addRepeat leaves the count at 1.
    mSound.addRepeat(0);
    EXPECT_TRUE(mSound.hasRepeat(0));
    EXPECT_EQ(mSound.repeatActive(), 1);

    // Repeat 1 is not marked at this point, so removing it must not take the count below the one
    // mark that is set.
    mSound.removeRepeat(1);
    EXPECT_EQ(mSound.repeatActive(), 1);
    mSound.toggleRepeat(1);
    EXPECT_TRUE(mSound.hasRepeat(1));
    EXPECT_EQ(mSound.repeat(1)->mPos.load(), 0u);
    EXPECT_EQ(mSound.repeatActive(), 2);
    mSound.toggleRepeat(1);
    EXPECT_FALSE(mSound.hasRepeat(1));
    EXPECT_EQ(mSound.repeatActive(), 1);

    // An active repeat sound makes the passes run, but adds nothing.
    EXPECT_EQ(Pass16(5), std::vector<short>(kBytes / 2, 5));
    // The mark on repeat 0 is enough to make the float pass clear the buffer, so 0.5 becomes 0.
    // The 16-bit pass only adds, so its prefill of 5 survives.
    EXPECT_EQ(PassFloat(0.5f), std::vector<float>(kBytes / 4, 0.0f));
    EXPECT_EQ(mSound.repeat(0)->mPos.load(), 0u);

    mSound.removeRepeat(0);
    EXPECT_EQ(mSound.repeatActive(), 0);
    // With no mark left and no single started, the float pass returns before clearing, and the 0.5
    // stays.
    EXPECT_EQ(PassFloat(0.5f), std::vector<float>(kBytes / 4, 0.5f));
}
#endif

}  // namespace
