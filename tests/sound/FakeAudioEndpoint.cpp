/*
 * Plays the part of a sound device for tests: a thread asks the pull callback for a buffer about
 * every 5 ms and throws the sound away, keeping only counts. A FakeAudioDriver registers itself
 * and the maker function, and each endpoint made from then on keeps a plain pointer to it, so the
 * driver must outlive its endpoints. The test steers open endpoints through the driver's atomic
 * flags, which are read afresh on each round. An endpoint opens paused, and closing it joins the
 * thread.
 */
#include "tests/sound/FakeAudioEndpoint.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zorbalt::soundtest {

namespace {

using zorbalt::platform::sdl::AudioEndpoint;
using zorbalt::platform::sdl::AudioSampleType;

std::atomic<FakeAudioDriver*> gDriver{nullptr};

class FakeAudioEndpoint : public AudioEndpoint {
public:
    explicit FakeAudioEndpoint(FakeAudioDriver* driver) : mDriver(driver) {}
    ~FakeAudioEndpoint() override { Close(); }

    bool Open(const Wanted& wanted, PullFunc pull, void* target, AudioSampleType& got) override {
        // Reopening must end the old thread first: it still uses the buffer, and assigning over a
        // joinable std::thread ends the program.
        Close();
        if (mDriver->hangOpens.load()) {
            std::unique_lock<std::mutex> lock(mDriver->hangLock);
            mDriver->hungOpens.fetch_add(1);
            mDriver->hangEnd.wait(lock, [this] { return !mDriver->hangOpens.load(); });
            // A hung open's driver may go once it is counted out: it comes
            // back refusing.
            const bool present = mDriver->present.load();
            lock.unlock();
            mDriver->hungOpens.fetch_sub(1);
            if (!present) return false;
        }
        if (!mDriver->present.load()) return false;
        // 16-bit is given only when the driver insists and the caller accepts it. 512 stereo
        // frames then take 2048 bytes, against 4096 as float.
        got = mDriver->int16Only.load() && wanted.acceptInt16 ? AudioSampleType::Int16 : wanted.type;
        const std::size_t sampleBytes = got == AudioSampleType::Float32 ? 4 : 2;
        mBuffer.assign(static_cast<std::size_t>(wanted.frames * wanted.channels) * sampleBytes, 0);
        // Both flags are set before the thread starts; an end flag left over from Close() would
        // stop it at once.
        mPaused.store(true);
        mEnd.store(false);
        mThread = std::thread([this, pull, target] { Run(pull, target); });
        mDriver->opens.fetch_add(1);
        mDriver->open.store(true);
        return true;
    }

    // Does nothing when not open. The join waits out a pull in progress, so the target is not
    // called after this returns; the pull itself must therefore not call it.
    void Close() override {
        if (!mThread.joinable()) return;
        mEnd.store(true);
        mThread.join();
        mDriver->open.store(false);
    }

    void Pause(bool paused) override { mPaused.store(paused); }
    bool Lost() override { return !mDriver->present.load(); }
    bool HeldBack() override { return mDriver->heldBack.load(); }
    bool PullMustNotWait() const override { return mDriver->pullMustNotWait.load(); }
    std::string Error() const override { return "the fake device was removed"; }

private:
    void Run(PullFunc pull, void* target) {
        while (!mEnd.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (mPaused.load() || mDriver->stalled.load() || mDriver->heldBack.load()) continue;
            // As SDL's drivers do, a removed device is still asked for
            // buffers until it is closed.
            std::fill(mBuffer.begin(), mBuffer.end(), static_cast<unsigned char>(0x55));
            // The buffer arrives full of 0x55, so bytes that the pull leaves unwritten count as
            // sound in loudPulls.
            pull(target, mBuffer.data(), mBuffer.size());
            mDriver->pulls.fetch_add(1);
            if (std::any_of(mBuffer.begin(), mBuffer.end(), [](unsigned char b) { return b != 0; })) {
                mDriver->loudPulls.fetch_add(1);
            }
        }
    }

    FakeAudioDriver* mDriver;
    std::vector<unsigned char> mBuffer;
    std::atomic<bool> mPaused{true};
    std::atomic<bool> mEnd{false};
    std::thread mThread;
};

std::unique_ptr<AudioEndpoint> MakeFake() {
    return std::make_unique<FakeAudioEndpoint>(gDriver.load());
}

}  // namespace

FakeAudioDriver::FakeAudioDriver() {
    gDriver.store(this);
    zorbalt::platform::sdl::SetAudioEndpointMakerForTesting(&MakeFake);
}

FakeAudioDriver::~FakeAudioDriver() {
    // The maker goes first, so that no new endpoint is made with a null driver.
    zorbalt::platform::sdl::SetAudioEndpointMakerForTesting(nullptr);
    gDriver.store(nullptr);
    ReleaseHungOpens();
    // A hung open left behind by a close still reads the driver.
    while (hungOpens.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FakeAudioDriver::ReleaseHungOpens() {
    {
        // Changing the flag under the lock keeps a waiter from missing the wake-up between its
        // check and its sleep.
        std::lock_guard<std::mutex> guard(hangLock);
        hangOpens.store(false);
    }
    hangEnd.notify_all();
}

FakeAudioDriver* CurrentFakeAudioDriver() { return gDriver.load(); }

}  // namespace zorbalt::soundtest
