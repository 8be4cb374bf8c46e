// One audio output device: interleaved stereo, 1024 frames a buffer,
// feeding a fill function on the driver's audio thread. The media kit's
// players and streams stand on it.
//
// A device that is lost while open (its sound server went away, it was
// unplugged, or it simply stopped asking for buffers) is watched for and
// opened again, about once a second, by a watchdog thread of the device.
// Meanwhile the fill function is still called, at the device's pace, into a
// buffer nobody hears: the game runs exactly as with sound, and when the
// device is back its sounds carry on from where they are by then.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include <string>

#include "platform/sdl/AudioEndpoint.h"

namespace zorbalt::platform::sdl {

class AudioKeeper;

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
    // offers only 16-bit samples is taken as it is; otherwise the driver
    // converts from the wanted type. False when there is no device (the
    // reason is in Error()).
    bool Open(int frequency, AudioSampleType wanted, bool acceptInt16, FillFunc fill,
              void* cookie);
    // Returns promptly, even while a lost device is being opened again.
    void Close();
    // Stays true while a lost device is being opened again.
    bool IsOpen() const { return mCore != nullptr; }
    const std::string& Error() const { return mError; }

    AudioSampleType SampleType() const { return mType; }
    int Frequency() const { return mFrequency; }
    std::size_t BufferBytes() const;

    // The fill function is called for every buffer from Start on. Stop
    // returns once a fill in progress has finished; none follows until the
    // next Start. Neither may be called from the fill function.
    void Start();
    void Stop();
    bool IsRunning() const;

    // Held, no fill runs: for changing what the fill function reads.
    std::mutex& FillLock();

private:
    // Shared with its watchdog thread, which may outlive a close that leaves
    // a driver behind that does not answer.
    std::shared_ptr<AudioKeeper> mCore;
    std::mutex mClosedLock;  // FillLock() while nothing is open
    AudioSampleType mType = AudioSampleType::Float32;
    int mFrequency = 0;
    std::string mError;
};

// Tests only: make players take 16-bit output as a device would that offers
// nothing else.
void ForcePlayerInt16ForTesting(bool force);
bool PlayerInt16Forced();

}  // namespace zorbalt::platform::sdl
