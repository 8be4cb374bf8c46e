#include "platform/sdl/SdlAudioEndpoint.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "platform/sdl/AudioHold.h"
#include "platform/sdl/SdlLibrary.h"

namespace zorbalt::platform::sdl {

namespace {

// SDL_CloseAudioDevice waits for SDL's audio thread, which sleeps two
// buffers (46 ms) after it is told to end, for a drain we have no use for:
// the device is paused first, so no pull runs again and nothing of ours is
// touched. The rest of the close therefore runs on a thread of its own, and
// a quit does not wait for it. Closes run one at a time and in the order they
// were asked for: the end of SDL's audio closes every device still open, so
// a device's own close must come before it (after it SDL would only find an
// unknown device, and the error it keeps for a thread not its own is never
// freed). SDL's open and close must not overlap either, so an open first
// waits for closes in flight (the waiting thread holds nothing a closer
// needs). Never destroyed: a close may still run while the process exits.
class PendingCloses {
public:
    // The close's turn.
    std::uint64_t Begin() {
        std::lock_guard<std::mutex> guard(mMutex);
        ++mCount;
        return mNextTurn++;
    }
    void WaitTurn(std::uint64_t turn) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mServed == turn; });
    }
    void End() {
        std::lock_guard<std::mutex> guard(mMutex);
        --mCount;
        ++mServed;
        mChanged.notify_all();
    }
    void WaitNone() {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mCount == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    int mCount = 0;
    std::uint64_t mNextTurn = 0;
    std::uint64_t mServed = 0;
};

PendingCloses& Pending() {
    static PendingCloses* pending = new PendingCloses;
    return *pending;
}

void FinishClose(std::uint64_t turn, SDL_AudioDeviceID device, bool quitSubsystem) {
    // SDL's thread, which the close waits for, never waits for a turn.
    Pending().WaitTurn(turn);
    if (device != 0) SDL_CloseAudioDevice(device);
    if (quitSubsystem) QuitSubsystems(SDL_INIT_AUDIO);
    Pending().End();
}

}  // namespace

std::unique_ptr<AudioEndpoint> MakeSdlAudioEndpoint() {
    return std::make_unique<SdlAudioEndpoint>();
}

SdlAudioEndpoint::~SdlAudioEndpoint() { Release(true); }

bool SdlAudioEndpoint::Open(const Wanted& wanted, PullFunc pull, void* target,
                            AudioSampleType& got) {
    Close();
    Pending().WaitNone();
    if (!mSubsystemUp) {
        if (!InitSubsystems(SDL_INIT_AUDIO)) {
            mError = SDL_GetError();
            return false;
        }
        mSubsystemUp = true;
    } else if (mDriverSpent) {
        // A sound server that went away leaves SDL's driver connected to
        // nothing; only a fresh start of the driver connects again. Not under
        // the lock of the subsystems: a server that accepts and never answers
        // holds the start for half a minute, and the display must not wait.
        if (SDL_AudioInit(nullptr) != 0) {
            mError = SDL_GetError();
            return false;
        }
        mDriverSpent = false;
    }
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
        mPull = nullptr;
        mTarget = nullptr;
        // The driver SDL fell back on may not be the one that comes back.
        mDriverSpent = true;
        return false;
    }
    return true;
}

void SdlAudioEndpoint::Close() { Release(false); }

void SdlAudioEndpoint::Release(bool subsystemToo) {
    const SDL_AudioDeviceID device = mDevice;
    const bool quit = subsystemToo && mSubsystemUp;
    if (device == 0 && !quit) return;
    if (device != 0) {
        SDL_PauseAudioDevice(device, 1);  // after it no pull runs again
        mDriverSpent = true;
    }
    mDevice = 0;
    if (quit) mSubsystemUp = false;
    const std::uint64_t turn = Pending().Begin();
    try {
        std::thread([turn, device, quit] { FinishClose(turn, device, quit); }).detach();
    } catch (const std::system_error&) {
        FinishClose(turn, device, quit);  // no thread to spare: close here, after those before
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

bool SdlAudioEndpoint::HeldBack() { return mDevice != 0 && AudioOutputHeldBack(); }

void SdlAudioEndpoint::Trampoline(void* self, std::uint8_t* stream, int len) {
    if (self == nullptr || stream == nullptr || len <= 0) return;
    auto* endpoint = static_cast<SdlAudioEndpoint*>(self);
    endpoint->mPull(endpoint->mTarget, stream, static_cast<std::size_t>(len));
}

}  // namespace zorbalt::platform::sdl
