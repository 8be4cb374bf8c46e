#include "platform/sdl/AudioDevice.h"

#include <condition_variable>
#include <cstring>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "platform/sdl/SdlLibrary.h"
#include "platform/app/PortHooks.h"

namespace zorbalt::platform::sdl {

namespace {

std::atomic<bool> gForceInt16{false};

// SDL_CloseAudioDevice waits for SDL's audio thread, which sleeps two
// buffers (46 ms) after it is told to end, for a drain we have no use for:
// the device is paused first, so no fill runs again and nothing of ours is
// touched. The rest of the close therefore runs on a thread of its own, and
// a quit does not wait for it. SDL's open and close must not overlap, so an
// open first waits for closes in flight (the waiting thread holds nothing
// a closer needs). Never destroyed: a close may still run while the
// process exits.
class PendingCloses {
public:
    void Begin() {
        std::lock_guard<std::mutex> guard(mMutex);
        ++mCount;
    }
    void End() {
        std::lock_guard<std::mutex> guard(mMutex);
        --mCount;
        mIdle.notify_all();
    }
    void WaitNone() {
        std::unique_lock<std::mutex> lock(mMutex);
        mIdle.wait(lock, [this] { return mCount == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mIdle;
    int mCount = 0;
};

PendingCloses& Pending() {
    static PendingCloses* pending = new PendingCloses;
    return *pending;
}

void FinishClose(SDL_AudioDeviceID device, bool subsystemUp) {
    SDL_CloseAudioDevice(device);
    if (subsystemUp) QuitSubsystems(SDL_INIT_AUDIO);
}

}  // namespace

void ForcePlayerInt16ForTesting(bool force) { gForceInt16.store(force); }
bool PlayerInt16Forced() { return gForceInt16.load(); }

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int frequency, AudioSampleType wanted, bool acceptInt16, FillFunc fill,
                       void* cookie) {
    Close();
    Pending().WaitNone();
    if (!InitSubsystems(SDL_INIT_AUDIO)) return false;
    mSubsystemUp = true;
    {
        std::lock_guard<std::mutex> guard(mFillLock);
        mFill = fill;
        mCookie = cookie;
    }

    // The buffer stays 1024 frames, a power of two, and SDL may not change
    // it: SDL 2.26 overruns the callback's buffer on its dummy driver when
    // the size is not a power of two and may be changed. Only the sample
    // type may change, and only where 16-bit output is acceptable.
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = wanted == AudioSampleType::Float32 ? AUDIO_F32SYS : AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::Trampoline;
    want.userdata = this;
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  acceptInt16 ? SDL_AUDIO_ALLOW_FORMAT_CHANGE : 0);
    mType = wanted;
    if (mDevice != 0 && acceptInt16) {
        if (have.format == AUDIO_S16SYS) {
            mType = AudioSampleType::Int16;
        } else if (have.format != want.format) {
            // Neither of our types: let SDL convert from the one we asked for.
            SDL_CloseAudioDevice(mDevice);
            mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (mDevice == 0) {
        QuitSubsystems(SDL_INIT_AUDIO);
        mSubsystemUp = false;
        return false;
    }
    mFrequency = frequency;
    return true;
}

void AudioDevice::Close() {
    if (mDevice != 0) {
        Stop();  // paused: SDL calls no fill again
        {
            // After the last fill; the sanitizers cannot see SDL's own lock.
            std::lock_guard<std::mutex> guard(mFillLock);
            mFill = nullptr;
            mCookie = nullptr;
        }
        const SDL_AudioDeviceID device = mDevice;
        const bool subsystemUp = mSubsystemUp;
        mDevice = 0;
        mSubsystemUp = false;
        Pending().Begin();
        try {
            std::thread([device, subsystemUp] {
                FinishClose(device, subsystemUp);
                Pending().End();
            }).detach();
        } catch (const std::system_error&) {
            FinishClose(device, subsystemUp);  // no thread to spare: close here
            Pending().End();
        }
        return;
    }
    if (mSubsystemUp) {
        QuitSubsystems(SDL_INIT_AUDIO);
        mSubsystemUp = false;
    }
}

std::size_t AudioDevice::BufferBytes() const {
    const std::size_t sampleBytes = mType == AudioSampleType::Float32 ? 4 : 2;
    return std::size_t{kBufferFrames} * kChannels * sampleBytes;
}

void AudioDevice::Start() {
    if (mDevice == 0) return;
    {
        std::lock_guard<std::mutex> guard(mFillLock);
        mRunning.store(true, std::memory_order_release);
    }
    SDL_PauseAudioDevice(mDevice, 0);
}

void AudioDevice::Stop() {
    if (mDevice == 0) return;
    {
        // Waits for a fill in progress; the next one sees the flag cleared.
        std::lock_guard<std::mutex> guard(mFillLock);
        mRunning.store(false, std::memory_order_release);
    }
    SDL_PauseAudioDevice(mDevice, 1);
}

void AudioDevice::Trampoline(void* self, std::uint8_t* stream, int len) {
    if (self == nullptr || stream == nullptr || len <= 0) return;
    // SDL hands over whatever the buffer held before.
    std::memset(stream, 0, static_cast<std::size_t>(len));
    auto* device = static_cast<AudioDevice*>(self);
    std::lock_guard<std::mutex> guard(device->mFillLock);
    if (device->mFill != nullptr && device->mRunning.load(std::memory_order_acquire)) {
        device->mFill(device->mCookie, stream, static_cast<std::size_t>(len));
        // Muted, the game still mixes every buffer, so it runs exactly as
        // with sound; only the speakers get silence.
        if (portSettings().mute.load(std::memory_order_relaxed)) {
            std::memset(stream, 0, static_cast<std::size_t>(len));
        }
    }
}

}  // namespace zorbalt::platform::sdl
