// The default output device of SDL's audio drivers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sdl/AudioEndpoint.h"
#include "platform/sdl/AudioHold.h"

namespace zorbalt::platform::sdl {

class SdlAudioEndpoint : public AudioEndpoint {
public:
    SdlAudioEndpoint() = default;
    ~SdlAudioEndpoint() override;
    SdlAudioEndpoint(const SdlAudioEndpoint&) = delete;
    SdlAudioEndpoint& operator=(const SdlAudioEndpoint&) = delete;

    bool Open(const Wanted& wanted, PullFunc pull, void* target, AudioSampleType& got) override;
    void Close() override;
    void Pause(bool paused) override;
    bool Lost() override;
    bool HeldBack() override;
    bool PullMustNotWait() const override { return AudioPullMustNotWait(); }
    std::string Error() const override { return mError; }

private:
    static void Trampoline(void* self, std::uint8_t* stream, int len);
    // Closes the device, and with subsystemToo lets SDL's audio go.
    void Release(bool subsystemToo);

    std::uint32_t mDevice = 0;
    bool mSubsystemUp = false;  // from the first open to the end
    // A device was closed or could not open: the next open starts the
    // driver afresh.
    bool mDriverSpent = false;
    // Set before the device opens and cleared after it has closed: SDL's
    // thread only reads them.
    PullFunc mPull = nullptr;
    void* mTarget = nullptr;
    std::string mError;
};

}  // namespace zorbalt::platform::sdl
