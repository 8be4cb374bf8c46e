#include "platform/sdl/AudioKeeper.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/app/PortHooks.h"

namespace zorbalt::platform::sdl {

namespace {

#if ZORBALT_LEGACY
constexpr const char* kProgram = "zorbalt.x86";
#else
constexpr const char* kProgram = "zorbalt";
#endif

constexpr std::int64_t kMillis = 1000000;
// The watchdog looks at a playing device five times a second; while the
// device is lost it plays the silent buffers two at a time.
constexpr std::int64_t kWatchTick = 200 * kMillis;
constexpr std::int64_t kSilentTick = 50 * kMillis;
// A running device that asks for nothing this long is lost. Sound servers
// take up to a second between the first buffer and the next while a stream
// starts, so a stall has to be longer than that.
constexpr std::int64_t kStall = 2000 * kMillis;
constexpr std::int64_t kRetry = 1000 * kMillis;
// Longer silences are not played out: every sound has ended long before.
constexpr std::int64_t kLongestCatchUp = 30000 * kMillis;
// How long a close waits for a watchdog that is opening a device.
constexpr auto kShutWait = std::chrono::milliseconds(500);

}  // namespace

AudioKeeper::AudioKeeper(std::unique_ptr<AudioEndpoint> endpoint,
                         const AudioEndpoint::Wanted& wanted, FillFunc fill, void* cookie)
    : mWanted(wanted), mEndpoint(std::move(endpoint)), mFill(fill), mCookie(cookie) {}

AudioKeeper::~AudioKeeper() {
    if (mWatchdog.joinable()) mWatchdog.detach();  // only its own last reference gets here
    if (mConnected && mEndpoint) mEndpoint->Close();
}

std::int64_t AudioKeeper::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool AudioKeeper::Open() {
    AudioSampleType got = mWanted.type;
    if (!mEndpoint || !mEndpoint->Open(mWanted, &AudioKeeper::Pull, this, got)) {
        mError = mEndpoint ? mEndpoint->Error() : "no audio driver";
        return false;
    }
    mWanted.type = got;
    // A device opened again must take the same samples as the first.
    mWanted.acceptInt16 = false;
    mConnected = true;
    mPaused = true;
    mScratch.assign(BufferBytes(), 0);
    return true;
}

std::size_t AudioKeeper::BufferBytes() const {
    const std::size_t sampleBytes = mWanted.type == AudioSampleType::Float32 ? 4 : 2;
    return static_cast<std::size_t>(mWanted.frames) * static_cast<std::size_t>(mWanted.channels) *
           sampleBytes;
}

std::int64_t AudioKeeper::BufferNanos() const {
    return std::int64_t{mWanted.frames} * 1000000000 / mWanted.frequency;
}

void AudioKeeper::Watch(const std::shared_ptr<AudioKeeper>& keeper) {
    try {
        keeper->mWatchdog = std::thread([keeper] { keeper->WatchLoop(); });
    } catch (const std::system_error&) {
        // Unwatched: Start and Stop pause the device themselves.
    }
}

void AudioKeeper::Start() { SetRunning(true); }

void AudioKeeper::Stop() { SetRunning(false); }

void AudioKeeper::SetRunning(bool running) {
    {
        // Waits for a fill in progress; the next one sees the flag changed.
        std::lock_guard<std::mutex> guard(mFillLock);
        if (running) mStartedAt.store(Now(), std::memory_order_relaxed);
        mRunning.store(running, std::memory_order_release);
    }
    if (mWatchdog.joinable()) {
        Wake();
    } else if (mConnected) {
        mEndpoint->Pause(!running);
    }
}

void AudioKeeper::Wake() {
    // Taken and let go first, so that a watchdog about to wait sees the
    // change or gets the notice.
    { std::lock_guard<std::mutex> guard(mWakeLock); }
    mWake.notify_all();
}

void AudioKeeper::Shut() {
    Stop();
    {
        std::lock_guard<std::mutex> guard(mFillLock);
        mFill = nullptr;
        mCookie = nullptr;
    }
    if (!mWatchdog.joinable()) {
        if (mConnected) mEndpoint->Close();
        mConnected = false;
        return;
    }
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(mWakeLock);
        mClosing = true;
        mWake.notify_all();
        ended = mWake.wait_for(lock, kShutWait, [this] { return mWatchEnded; });
    }
    if (ended) {
        mWatchdog.join();
    } else {
        // Opening a device in a driver that does not answer; it closes what
        // it opened and lets the keeper go when the driver returns.
        mWatchdog.detach();
    }
}

void AudioKeeper::Pull(void* self, void* buffer, std::size_t bytes) {
    auto* keeper = static_cast<AudioKeeper*>(self);
    keeper->mLastPull.store(Now(), std::memory_order_relaxed);
    keeper->Fill(buffer, bytes);
    // Muted, the game still mixes every buffer, so it runs exactly as with
    // sound; only the speakers get silence.
    if (portSettings().mute.load(std::memory_order_relaxed)) std::memset(buffer, 0, bytes);
}

void AudioKeeper::Fill(void* buffer, std::size_t bytes) {
    // Drivers hand over whatever the buffer held before.
    std::memset(buffer, 0, bytes);
    // The lock is only ever held for a moment (a client entering or
    // leaving, a start or stop). A desktop's driver waits that moment out;
    // a page's runs on the page's own thread, which must never wait, and a
    // busy lock costs it one buffer of silence.
    std::unique_lock<std::mutex> guard(mFillLock, std::defer_lock);
    if (mEndpoint == nullptr || !mEndpoint->PullMustNotWait()) {
        guard.lock();
    } else if (!guard.try_lock()) {
        return;
    }
    if (mFill != nullptr && mRunning.load(std::memory_order_acquire)) {
        mFill(mCookie, buffer, bytes);
    }
}

void AudioKeeper::WatchLoop() {
    while (WaitTick()) {
        const std::int64_t now = Now();
        if (mConnected) {
            Supervise(now);
        } else {
            PlaySilently(now);
            if (now >= mNextTry) TryAgain();
        }
    }
    if (mConnected) mEndpoint->Close();
    mConnected = false;
    std::lock_guard<std::mutex> guard(mWakeLock);
    mWatchEnded = true;
    mWake.notify_all();
}

bool AudioKeeper::WaitTick() {
    std::unique_lock<std::mutex> lock(mWakeLock);
    if (mClosing) return false;
    // Start and Stop wake it early, so that the device follows at once.
    const bool wasRunning = IsRunning();
    mWake.wait_for(lock, std::chrono::nanoseconds(mConnected ? kWatchTick : kSilentTick),
                   [&] { return mClosing || IsRunning() != wasRunning; });
    return !mClosing;
}

void AudioKeeper::Supervise(std::int64_t now) {
    const bool wantPaused = !IsRunning();
    if (wantPaused != mPaused) {
        mEndpoint->Pause(wantPaused);
        mPaused = wantPaused;
        if (!wantPaused) mUnpausedAt = now;
    }
    if (!mPaused && mEndpoint->HeldBack()) {
        // Not lost, only not begun: the game's sound goes on into silence,
        // and the wait for the first buffer starts once the host lets go.
        if (!mHeld) mSilentUpTo = now;
        mHeld = true;
        PlaySilently(now);
        mUnpausedAt = now;
        return;
    }
    mHeld = false;
    std::string why;
    if (mEndpoint->Lost()) {
        why = mEndpoint->Error();
    } else if (!mPaused) {
        std::int64_t since = mLastPull.load(std::memory_order_relaxed);
        if (since < mUnpausedAt) since = mUnpausedAt;
        if (now - since > kStall) why = "the audio device stopped asking for sound";
    }
    if (why.empty()) return;

    std::fprintf(stderr, "%s: sound lost: %s; playing on silently, trying again every second\n",
                 kProgram, why.c_str());
    mEndpoint->Close();
    mConnected = false;
    // The silence began with the last buffer the device took.
    std::int64_t last = mLastPull.load(std::memory_order_relaxed);
    if (last < mUnpausedAt) last = mUnpausedAt;
    mSilentUpTo = mPaused ? now : last;
    mNextTry = now + kRetry;
}

void AudioKeeper::PlaySilently(std::int64_t now) {
    if (!IsRunning()) {
        mSilentUpTo = now;
        return;
    }
    const std::int64_t started = mStartedAt.load(std::memory_order_relaxed);
    if (mSilentUpTo < started) mSilentUpTo = started;
    if (now - mSilentUpTo > kLongestCatchUp) mSilentUpTo = now - kLongestCatchUp;
    const std::int64_t period = BufferNanos();
    while (now - mSilentUpTo >= period) {
        Fill(mScratch.data(), mScratch.size());
        mSilentUpTo += period;
    }
}

void AudioKeeper::TryAgain() {
    AudioSampleType got = mWanted.type;
    const bool opened = mEndpoint->Open(mWanted, &AudioKeeper::Pull, this, got);
    const std::int64_t after = Now();
    mNextTry = after + kRetry;
    if (!opened) return;
    // Up to the present, so that the device carries on with what plays now.
    PlaySilently(after);
    mConnected = true;
    mPaused = true;
    mLastPull.store(after, std::memory_order_relaxed);
    Supervise(after);
    if (mConnected) std::fprintf(stderr, "%s: sound is back\n", kProgram);
}

}  // namespace zorbalt::platform::sdl
