#include "platform/sdl/SdlAudioEndpoint.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "platform/sdl/SdlLibrary.h"

namespace zorbalt::platform::sdl {

namespace {

// SDL_CloseAudioDevice waits for SDL's audio thread, which sleeps two
// buffers (46 ms) after it is told to end, for a drain we have no use for:
// the device is paused first, so no pull runs again and nothing of ours is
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

std::unique_ptr<AudioEndpoint> MakeSdlAudioEndpoint() {
    return std::make_unique<SdlAudioEndpoint>();
}

SdlAudioEndpoint::~SdlAudioEndpoint() { Close(); }

bool SdlAudioEndpoint::Open(const Wanted& wanted, PullFunc pull, void* target,
                            AudioSampleType& got) {
    Close();
    // A sound server that went away leaves SDL's driver connected to nothing;
    // only a fresh start of the audio subsystem connects again, so every open
    // starts it and every close ends it.
    Pending().WaitNone();
    if (!InitSubsystems(SDL_INIT_AUDIO)) {
        mError = SDL_GetError();
        return false;
    }
    mSubsystemUp = true;
    mPull = pull;
    mTarget = target;

    // The buffer stays 1024 frames, a power of two, and SDL may not change
    // it: SDL 2.26 overruns the callback's buffer on its dummy driver when
    // the size is not a power of two and may be changed. Only the sample
    // type may change, and only where 16-bit output is acceptable.
    SDL_AudioSpec want{};
    want.freq = wanted.frequency;
    want.format = wanted.type == AudioSampleType::Float32 ? AUDIO_F32SYS : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(wanted.frames);
    want.callback = &SdlAudioEndpoint::Trampoline;
    want.userdata = this;
    SDL_AudioSpec have{};
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  wanted.acceptInt16 ? SDL_AUDIO_ALLOW_FORMAT_CHANGE : 0);
    got = wanted.type;
    if (mDevice != 0 && wanted.acceptInt16) {
        if (have.format == AUDIO_S16SYS) {
            got = AudioSampleType::Int16;
        } else if (have.format != want.format) {
            // Neither of our types: let SDL convert from the one we asked for.
            SDL_CloseAudioDevice(mDevice);
            mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
    }
    if (mDevice == 0) {
        mError = SDL_GetError();
        QuitSubsystems(SDL_INIT_AUDIO);
        mSubsystemUp = false;
        mPull = nullptr;
        mTarget = nullptr;
        return false;
    }
    return true;
}

void SdlAudioEndpoint::Close() {
    if (mDevice == 0) return;
    SDL_PauseAudioDevice(mDevice, 1);  // after it no pull runs again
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
}

void SdlAudioEndpoint::Pause(bool paused) {
    if (mDevice != 0) SDL_PauseAudioDevice(mDevice, paused ? 1 : 0);
}

bool SdlAudioEndpoint::Lost() {
    if (mDevice == 0) return false;
    // SDL marks a device it has given up as stopped (and posts
    // SDL_AUDIODEVICEREMOVED to the display's event queue).
    if (SDL_GetAudioDeviceStatus(mDevice) != SDL_AUDIO_STOPPED) return false;
    mError = "the audio device was removed";
    return true;
}

void SdlAudioEndpoint::Trampoline(void* self, std::uint8_t* stream, int len) {
    if (self == nullptr || stream == nullptr || len <= 0) return;
    auto* endpoint = static_cast<SdlAudioEndpoint*>(self);
    endpoint->mPull(endpoint->mTarget, stream, static_cast<std::size_t>(len));
}

}  // namespace zorbalt::platform::sdl
