// Keeps one output device playing for an AudioDevice: the fill function and
// its lock, the pull on the driver's thread, and a watchdog thread that
// notices a lost device, plays on silently and opens the device again.
//
// Threads: the opening thread runs Open and then Watch; from then on the
// watchdog alone drives the endpoint (pausing, asking whether it is lost,
// closing and opening it), so a driver that hangs stalls only the watchdog.
// The driver's thread runs Pull; the game's threads run Start, Stop and
// Shut. Shared between them: the fill function under mFillLock, the flags
// and times as atomics, closing under mWakeLock. The endpoint is only ever
// called holding neither lock: the driver's thread takes mFillLock inside
// the driver's own lock, which a pause or a close waits for.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/AudioEndpoint.h"

namespace zorbalt::platform::sdl {

class AudioKeeper {
public:
    using FillFunc = void (*)(void* cookie, void* buffer, std::size_t bytes);

    AudioKeeper(std::unique_ptr<AudioEndpoint> endpoint, const AudioEndpoint::Wanted& wanted,
                FillFunc fill, void* cookie);
    ~AudioKeeper();
    AudioKeeper(const AudioKeeper&) = delete;
    AudioKeeper& operator=(const AudioKeeper&) = delete;

    // Opens the device, paused; false when there is none (the reason is in
    // Error()).
    bool Open();
    AudioSampleType SampleType() const { return mWanted.type; }
    std::size_t BufferBytes() const;
    std::string Error() const { return mError; }

    // Starts the watchdog, which keeps the keeper alive while it runs.
    // Without a thread to spare the device plays on unwatched.
    static void Watch(const std::shared_ptr<AudioKeeper>& keeper);

    void Start();
    void Stop();
    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }
    std::mutex& FillLock() { return mFillLock; }

    // No fill runs after it. The watchdog is given a moment to close the
    // device; one stuck in a driver that does not answer is left to close
    // it when the driver lets go.
    void Shut();

private:
    static void Pull(void* self, void* buffer, std::size_t bytes);
    static std::int64_t Now();
    void Fill(void* buffer, std::size_t bytes);
    void WatchLoop();
    bool WaitTick();  // false once closing
    void Supervise(std::int64_t now);
    void PlaySilently(std::int64_t now);
    void TryAgain();
    void SetRunning(bool running);
    void Wake();
    std::int64_t BufferNanos() const;

    AudioEndpoint::Wanted mWanted;  // its type is the device's once open
    std::unique_ptr<AudioEndpoint> mEndpoint;
    std::string mError;

    std::mutex mFillLock;      // taken around every fill
    FillFunc mFill;            // guarded by mFillLock
    void* mCookie;             // guarded by mFillLock
    std::atomic<bool> mRunning{false};
    std::atomic<std::int64_t> mLastPull{0};     // written by the driver's thread
    std::atomic<std::int64_t> mStartedAt{0};    // when the last Start came

    std::mutex mWakeLock;
    std::condition_variable mWake;
    bool mClosing = false;        // guarded by mWakeLock
    bool mWatchEnded = false;     // guarded by mWakeLock
    std::thread mWatchdog;

    // The watchdog's own (the opening thread's before Watch).
    bool mConnected = false;
    bool mPaused = true;
    bool mHeld = false;             // running, but the host holds the device back
    std::int64_t mUnpausedAt = 0;
    std::int64_t mSilentUpTo = 0;   // the silent fills have played up to here
    std::int64_t mNextTry = 0;
    std::vector<unsigned char> mScratch;
};

}  // namespace zorbalt::platform::sdl
