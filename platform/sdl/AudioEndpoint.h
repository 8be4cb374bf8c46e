// One output device of a sound driver, as AudioDevice drives it: opened on
// the default device, paused or running, and asked whether the driver has
// given it up. SDL's is the real one; tests put a fake in its place.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zorbalt::platform::sdl {

enum class AudioSampleType { Float32, Int16 };

class AudioEndpoint {
public:
    // Called on the driver's own thread for every buffer it wants.
    using PullFunc = void (*)(void* target, void* buffer, std::size_t bytes);

    struct Wanted {
        int frequency = 44100;
        int channels = 2;
        int frames = 1024;  // a buffer's
        AudioSampleType type = AudioSampleType::Float32;
        bool acceptInt16 = false;  // a device that offers only 16-bit is taken as it is
    };

    virtual ~AudioEndpoint() = default;

    // Opens the default output device, paused, and tells which sample type
    // it takes. False, with the reason in Error(), when there is none.
    virtual bool Open(const Wanted& wanted, PullFunc pull, void* target,
                      AudioSampleType& got) = 0;
    // Returns once no pull runs; none follows. The endpoint can be opened
    // again.
    virtual void Close() = 0;
    virtual void Pause(bool paused) = 0;
    // The driver has given the open device up (it was removed, or its
    // server went away).
    virtual bool Lost() = 0;
    // Open and running, but held back by its host through no fault of its
    // own: a page's sound waits for the player's first click or key.
    virtual bool HeldBack() { return false; }
    // The driver pulls on a thread that must never wait (a page's own): a
    // busy hand-off then gives silence instead. Any thread.
    virtual bool PullMustNotWait() const { return false; }
    virtual std::string Error() const = 0;
};

// Makes the endpoint for each new AudioDevice; tests may put their own in.
using AudioEndpointMaker = std::unique_ptr<AudioEndpoint> (*)();
std::unique_ptr<AudioEndpoint> MakeSdlAudioEndpoint();
void SetAudioEndpointMakerForTesting(AudioEndpointMaker maker);  // null: SDL's again

}  // namespace zorbalt::platform::sdl
