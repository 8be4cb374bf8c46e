// The older audio output over SDL: a 16-bit stereo stream at a sampling rate
// of its own, whose entered clients are called in turn for every buffer,
// each adding to what the ones before it left there. BDACStream owns one;
// its subscribers share it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/kernel/KernelTypes.h"
#include "platform/media/DACStream.h"
#include "platform/sdl/AudioDevice.h"

namespace zorbalt::platform::sdl {

class AudioStream {
public:
    using EntryFunc = bool (*)(void* userData, char* buffer, std::size_t count, void* header);
    using ExitFunc = status_t (*)(void* userData, status_t error);

    AudioStream();
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // A new rate reopens an open device when no client is entered.
    status_t SetRate(float rate);
    float Rate() const { return mRate; }

    // Opens the device when it is not open yet. False without a device.
    bool OpenDevice();
    bool DeviceOpen() const { return mDevice.IsOpen(); }

    // key names the client. Enter starts the output; Leave returns once a
    // call in progress has finished and none follows, and stops the output
    // when no client is left. An entry function that returns false leaves
    // the stream after that buffer.
    status_t Enter(const void* key, void* userData, EntryFunc entry, ExitFunc exit);
    status_t Leave(const void* key);
    bool Entered(const void* key);

    // The stream is gone: the device is closed, clients are dropped without
    // their exit functions.
    void Shut();

private:
    struct Client {
        const void* key;
        void* userData;
        EntryFunc entry;
        ExitFunc exit;
    };
    static void Fill(void* self, void* buffer, std::size_t bytes);

    float mRate = 44100.0f;
    bool mShut = false;
    AudioDevice mDevice;
    std::vector<Client> mClients;  // guarded by mDevice.FillLock()
};

}  // namespace zorbalt::platform::sdl

struct BDACStream::Internal {
    std::shared_ptr<zorbalt::platform::sdl::AudioStream> stream =
        std::make_shared<zorbalt::platform::sdl::AudioStream>();
};
