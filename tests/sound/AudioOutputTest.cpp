// The media kit's outputs over SDL's headless drivers.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "platform/media/DACStream.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/Subscriber.h"
#include "platform/sdl/AudioDevice.h"
#include "tests/sound/SoundTestSupport.h"

using zorbalt::soundtest::ScopedEnv;
using zorbalt::soundtest::WaitUntil;

namespace {

// What the callbacks saw. Each callback checks that its buffer arrived
// silent, then scribbles over it, so that a buffer handed over again without
// clearing is caught.
struct Recorder {
    // The callbacks run on the audio side while the test polls from its own thread, so every field
    // is atomic.
    std::atomic<int> calls{0};
    std::atomic<bool> dirtyBuffer{false};
    std::atomic<bool> wrongCookie{false};
    std::atomic<size_t> size{0};
    std::atomic<uint32> format{0};
    std::atomic<bool> inside{false};
    // How many of the coming callbacks still have to dawdle for 30 ms. A test sets it before
    // starting the output.
    std::atomic<int> slowCalls{0};

    // The flag inside is raised first and lowered last, so a false read after a stop means that no
    // callback is still at work. The call is counted only after the buffer has been checked and
    // its size stored, so a test that has waited for a count can rely on both.
    void see(void* cookie, void* buffer, size_t bytes) {
        inside.store(true);
        if (cookie != this) wrongCookie.store(true);
        auto* b = static_cast<unsigned char*>(buffer);
        for (size_t i = 0; i < bytes; ++i) {
            if (b[i] != 0) {
                dirtyBuffer.store(true);
                break;
            }
        }
        std::memset(buffer, 0x55, bytes);
        size.store(bytes);
        if (slowCalls.load() > 0) {
            slowCalls.fetch_sub(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        calls.fetch_add(1);
        inside.store(false);
    }
};

void PlayerCallback(void* cookie, void* buffer, size_t size, const media_raw_audio_format& f) {
    auto* r = static_cast<Recorder*>(cookie);
    r->format.store(f.format);
    r->see(cookie, buffer, size);
}

// Returning true keeps the subscriber in the stream, so the calls go on until ExitStream.
bool StreamEntry(void* cookie, char* buffer, size_t size, void* /*header*/) {
    static_cast<Recorder*>(cookie)->see(cookie, buffer, size);
    return true;
}

// A global because StreamExit ignores its cookie. A test must set it to zero before it enters a
// stream.
std::atomic<int> gExits{0};
status_t StreamExit(void* /*cookie*/, status_t /*error*/) {
    gExits.fetch_add(1);
    return B_OK;
}

// No callback follows a stop: the count stays put a while after it.
void ExpectNoMoreCalls(const Recorder& r) {
    const int seen = r.calls.load();
    // A buffer of 1024 frames at 44,100 a second lasts about 23 ms, so 100 ms leaves room for some
    // four stray calls.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(r.calls.load(), seen);
}

TEST(SoundPlayerTest, FormatIsFloatStereoAt44100With1024FrameBuffers) {
    Recorder r;
    BSoundPlayer player("MorbaltMixer", PlayerCallback, nullptr, &r);
    ASSERT_EQ(player.InitCheck(), B_OK);
    const media_raw_audio_format f = player.Format();
    EXPECT_EQ(f.frame_rate, 44100.0f);
    EXPECT_EQ(f.channel_count, 2u);
    EXPECT_EQ(f.format, 0x24u);
    // 1024 frames of 2 channels at 4 bytes a sample, 8192 bytes: the size each callback is later
    // expected to receive.
    EXPECT_EQ(f.buffer_size, 1024u * 2 * 4);
}

TEST(SoundPlayerTest, CallsBackWithSilentBuffersOnlyWhileStartedWithData) {
    Recorder r;
    BSoundPlayer player("MorbaltMixer", PlayerCallback, nullptr, &r);
    ASSERT_EQ(player.InitCheck(), B_OK);
    // Longer than two buffers of about 23 ms, so a player that ran too early would show in the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(r.calls.load(), 0) << "called before Start";

    ASSERT_EQ(player.Start(), B_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(r.calls.load(), 0) << "called before SetHasData";

    // Start alone brings no callbacks. They begin once the player is both started and said to have
    // data.
    player.SetHasData(true);
    ASSERT_TRUE(WaitUntil([&] { return r.calls.load() >= 4; }));
    player.Stop(true, true);
    EXPECT_FALSE(r.inside.load());
    EXPECT_FALSE(r.wrongCookie.load());
    EXPECT_FALSE(r.dirtyBuffer.load());
    EXPECT_EQ(r.size.load(), 8192u);
    EXPECT_EQ(r.format.load(), 0x24u);
    ExpectNoMoreCalls(r);

    // It can be started again after a stop.
    const int before = r.calls.load();
    // SetHasData isn't called again: the flag has to outlive the stop for the calls to resume.
    player.Start();
    ASSERT_TRUE(WaitUntil([&] { return r.calls.load() > before + 1; }));
}

TEST(SoundPlayerTest, StopReturnsOnlyAfterTheCallbackInProgress) {
    Recorder r;
    // Enough slow calls to outlast the test. At 30 ms each they take longer than the 23 ms a
    // buffer plays, so the stop below is very likely to land inside one.
    r.slowCalls.store(1000);
    BSoundPlayer player("MorbaltMixer", PlayerCallback, nullptr, &r);
    ASSERT_EQ(player.InitCheck(), B_OK);
    player.Start();
    player.SetHasData(true);
    // Stop must be called while a callback is running, or the test would prove nothing about
    // waiting for it.
    ASSERT_TRUE(WaitUntil([&] { return r.inside.load(); }));
    player.Stop(true, true);
    EXPECT_FALSE(r.inside.load());
    ExpectNoMoreCalls(r);
}

// A device's close finishes on a thread of its own: a player deleted while it
// plays is never called again, and the next one opens and plays at once.
TEST(SoundPlayerTest, DeletedWhilePlayingThenReplacedAtOnce) {
    // Both recorders are declared before the players, so they outlive them and a late callback
    // would still write to a live object.
    Recorder first, second;
    auto* player = new BSoundPlayer("MorbaltMixer", PlayerCallback, nullptr, &first);
    ASSERT_EQ(player->InitCheck(), B_OK);
    player->Start();
    player->SetHasData(true);
    ASSERT_TRUE(WaitUntil([&] { return first.calls.load() >= 2; }));
    delete player;
    // The destructor, with no Stop before it, has to wait for the callback in progress.
    EXPECT_FALSE(first.inside.load());

    BSoundPlayer next("MorbaltMixer", PlayerCallback, nullptr, &second);
    ASSERT_EQ(next.InitCheck(), B_OK);
    next.Start();
    next.SetHasData(true);
    ASSERT_TRUE(WaitUntil([&] { return second.calls.load() >= 2; }));
    next.Stop(true, true);
    // Checked only after the second player has run, so that a callback revived by the newly opened
    // device would be counted too.
    ExpectNoMoreCalls(first);
    EXPECT_FALSE(second.wrongCookie.load());
    EXPECT_FALSE(second.dirtyBuffer.load());
}

TEST(SoundPlayerTest, TakesInt16WhereTheDeviceOffersOnlyThat) {
    // Set before the player is built, because the constructor settles the format: Format() is read
    // below before Start.
    zorbalt::platform::sdl::ForcePlayerInt16ForTesting(true);
    Recorder r;
    {
        BSoundPlayer player("MorbaltMixer", PlayerCallback, nullptr, &r);
        ASSERT_EQ(player.InitCheck(), B_OK);
        EXPECT_EQ(player.Format().format, 0x2u);
        player.Start();
        player.SetHasData(true);
        ASSERT_TRUE(WaitUntil([&] { return r.calls.load() >= 2; }));
        player.Stop(true, true);
    }
    // Put back once the player is gone, so that later tests get the float format again.
    zorbalt::platform::sdl::ForcePlayerInt16ForTesting(false);
    // 1024 frames of 2 channels at 2 bytes a sample: the frame count stays, the byte count halves.
    EXPECT_EQ(r.size.load(), 4096u);
    EXPECT_EQ(r.format.load(), 0x2u);
    EXPECT_FALSE(r.dirtyBuffer.load());
}

TEST(SoundPlayerTest, WithoutADeviceInitCheckFailsAndNothingRuns) {
    // Must come before the player is built, since SDL looks for its driver by this name when audio
    // is opened.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Recorder r;
    auto* player = new BSoundPlayer("MorbaltMixer", PlayerCallback, nullptr, &r);
    EXPECT_NE(player->InitCheck(), B_OK);
    EXPECT_NE(player->Start(), B_OK);
    // After a failed InitCheck these calls must still return, and deleting the player must work,
    // without a single callback.
    player->SetHasData(true);
    player->Stop(true, true);
    delete player;
    EXPECT_EQ(r.calls.load(), 0);
}

TEST(DACStreamTest, EnteredSubscriberGetsSilent16BitStereoBuffersUntilItExits) {
    BDACStream stream;
    ASSERT_EQ(stream.SetSamplingRate(44100.0f), B_OK);
    float rate = 0;
    ASSERT_EQ(stream.SamplingRate(&rate), B_OK);
    EXPECT_EQ(rate, 44100.0f);

    BSubscriber sub("bCSound");
    EXPECT_STREQ(sub.Name(), "bCSound");
    ASSERT_EQ(sub.Subscribe(&stream), B_OK);
    Recorder r;
    gExits.store(0);
    ASSERT_EQ(sub.EnterStream(nullptr, false, &r, StreamEntry, StreamExit, true), B_OK);
    ASSERT_TRUE(WaitUntil([&] { return r.calls.load() >= 4; }));
    // With true the call waits for the stream to let go: on return no callback is running and the
    // exit hook has already run, exactly once.
    ASSERT_EQ(sub.ExitStream(true), B_OK);
    EXPECT_FALSE(r.inside.load());
    EXPECT_EQ(gExits.load(), 1);
    EXPECT_FALSE(r.wrongCookie.load());
    EXPECT_FALSE(r.dirtyBuffer.load());
    // 1024 frames of 2 channels at 2 bytes a sample, 4096 bytes.
    EXPECT_EQ(r.size.load(), 1024u * 2 * 2);
    ExpectNoMoreCalls(r);
    EXPECT_NE(sub.ExitStream(true), B_OK) << "a second exit has nothing to leave";
}

TEST(DACStreamTest, SubscribingWithoutADeviceFails) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    BDACStream stream;
    // The result is left unchecked: the missing device has to be reported by Subscribe.
    stream.SetSamplingRate(44100.0f);
    BSubscriber sub("bCSound");
    EXPECT_NE(sub.Subscribe(&stream), B_OK);
    Recorder r;
    // Entering must fail as well, as the subscriber never got hold of a stream.
    EXPECT_NE(sub.EnterStream(nullptr, false, &r, StreamEntry, nullptr, true), B_OK);
}

}  // namespace
