// One SDL audio output device: interleaved stereo, 1024 frames a buffer,
// feeding a fill function on SDL's audio thread. The media kit's players and
// streams stand on it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace zorbalt::platform::sdl {

enum class AudioSampleType { Float32, Int16 };

class AudioDevice {
public:
    // Called on the audio thread with a buffer that holds silence.
    using FillFunc = void (*)(void* cookie, void* buffer, std::size_t bytes);

    static constexpr int kChannels = 2;
    static constexpr int kBufferFrames = 1024;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output, stopped. With acceptInt16, a device that
    // offers only 16-bit samples is taken as it is; otherwise SDL converts
    // from the wanted type. False when there is no device (the reason is in
    // SDL_GetError()).
    bool Open(int frequency, AudioSampleType wanted, bool acceptInt16, FillFunc fill,
              void* cookie);
    void Close();
    bool IsOpen() const { return mDevice != 0; }

    AudioSampleType SampleType() const { return mType; }
    int Frequency() const { return mFrequency; }
    std::size_t BufferBytes() const;

    // The fill function is called for every buffer from Start on. Stop
    // returns once a fill in progress has finished; none follows until the
    // next Start. Neither may be called from the fill function.
    void Start();
    void Stop();
    bool IsRunning() const { return mRunning.load(std::memory_order_acquire); }

    // Held, no fill runs: for changing what the fill function reads.
    std::mutex& FillLock() { return mFillLock; }

private:
    static void Trampoline(void* self, std::uint8_t* stream, int len);

    std::uint32_t mDevice = 0;
    AudioSampleType mType = AudioSampleType::Float32;
    int mFrequency = 0;
    bool mSubsystemUp = false;
    std::atomic<bool> mRunning{false};
    // Taken by the audio thread around each fill and by the controlling
    // thread to stop or change it. SDL's own device lock would do the same,
    // but SDL is not instrumented, so the sanitizers could not see it.
    std::mutex mFillLock;
    FillFunc mFill = nullptr;  // guarded by mFillLock
    void* mCookie = nullptr;   // guarded by mFillLock
};

// Tests only: make players take 16-bit output as a device would that offers
// nothing else.
void ForcePlayerInt16ForTesting(bool force);
bool PlayerInt16Forced();

}  // namespace zorbalt::platform::sdl
