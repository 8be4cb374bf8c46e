/*
 * Plays sound by handing each device buffer to the client's function. The constructor opens the
 * device and records the format it really got; Start and Stop then control the device, while a
 * separate flag decides whether the client is asked for data. Both must be on for the client to be
 * called. The device calls Fill on its audio thread, and Fill passes the buffer on with the
 * client's cookie and the format.
 */
#include "platform/media/SoundPlayer.h"

#include <atomic>

#include "platform/sdl/AudioDevice.h"

using zorbalt::platform::sdl::AudioDevice;
using zorbalt::platform::sdl::AudioSampleType;

namespace {
constexpr int kFrameRate = 44100;
}

struct BSoundPlayer::Internal {
    BufferPlayerFunc playBuffer = nullptr;
    void* cookie = nullptr;
    std::atomic<bool> hasData{false};
    media_raw_audio_format format;
    AudioDevice device;

    // When the client is skipped, the buffer keeps the silence the device wrote into it
    // beforehand.
    static void Fill(void* self, void* buffer, std::size_t bytes) {
        auto* in = static_cast<Internal*>(self);
        if (in->playBuffer != nullptr && in->hasData.load(std::memory_order_acquire)) {
            in->playBuffer(in->cookie, buffer, bytes, in->format);
        }
    }
};

BSoundPlayer::BSoundPlayer(const char* /*name*/, BufferPlayerFunc playBuffer,
                           EventNotifierFunc /*notifier*/, void* cookie)
    : mInternal(std::make_unique<Internal>()) {
    Internal& in = *mInternal;
    in.playBuffer = playBuffer;
    in.cookie = cookie;
    const bool int16 = zorbalt::platform::sdl::PlayerInt16Forced();
    // The function and cookie are set before this, as the device receives a pointer to them. No
    // fill reaches them until Start.
    if (!in.device.Open(kFrameRate, int16 ? AudioSampleType::Int16 : AudioSampleType::Float32,
                        true, &Internal::Fill, &in)) {
        // The object stays usable but silent: InitCheck gives B_ERROR and Start gives B_NO_INIT.
        return;
    }
    in.format.frame_rate = static_cast<float>(kFrameRate);
    in.format.channel_count = AudioDevice::kChannels;
    // Asks the device rather than repeating the request, because it may have fallen back to 16-bit
    // samples.
    in.format.format = in.device.SampleType() == AudioSampleType::Float32
                           ? media_raw_audio_format::B_AUDIO_FLOAT
                           : media_raw_audio_format::B_AUDIO_SHORT;
    in.format.byte_order = 2;
    in.format.buffer_size = in.device.BufferBytes();
}

// Close waits for a fill in progress, so none can touch Internal once it is freed.
BSoundPlayer::~BSoundPlayer() { mInternal->device.Close(); }

status_t BSoundPlayer::InitCheck() const { return mInternal->device.IsOpen() ? B_OK : B_ERROR; }

media_raw_audio_format BSoundPlayer::Format() const { return mInternal->format; }

status_t BSoundPlayer::Start() {
    if (!mInternal->device.IsOpen()) return B_NO_INIT;
    mInternal->device.Start();
    return B_OK;
}

// Must not be called from the buffer function: the device holds its fill lock during that call,
// and stopping takes the same lock.
void BSoundPlayer::Stop(bool /*block*/, bool /*flush*/) {
    // Always waits: there is no queue to flush, and waiting for a callback
    // in progress costs at most one buffer.
    mInternal->device.Stop();
}

void BSoundPlayer::SetHasData(bool hasData) {
    mInternal->hasData.store(hasData, std::memory_order_release);
}

bool BSoundPlayer::HasData() const { return mInternal->hasData.load(std::memory_order_acquire); }
