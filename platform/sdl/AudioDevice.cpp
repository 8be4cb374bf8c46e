#include "platform/sdl/AudioDevice.h"

#include <cstring>

#include <SDL.h>

#include "platform/sdl/SdlLibrary.h"
#include "platform/settings/PortSettings.h"

namespace zorbalt::platform::sdl {

namespace {
std::atomic<bool> gForceInt16{false};
}

void ForcePlayerInt16ForTesting(bool force) { gForceInt16.store(force); }
bool PlayerInt16Forced() { return gForceInt16.load(); }

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int frequency, AudioSampleType wanted, bool acceptInt16, FillFunc fill,
                       void* cookie) {
    Close();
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
        Stop();
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
        // SDL has joined its audio thread; taking the lock once more lets the
        // sanitizers see that too, as they cannot see inside SDL.
        std::lock_guard<std::mutex> guard(mFillLock);
        mFill = nullptr;
        mCookie = nullptr;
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
