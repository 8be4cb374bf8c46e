/*
 * Opens an audio output by wrapping a driver endpoint in an AudioKeeper, then passes starting,
 * stopping and fill locking on to that keeper. Without a keeper, starting and stopping do nothing.
 * The endpoint maker is shared by the whole process and read at each open, so changing it leaves
 * open devices as they are.
 */
#include "platform/sdl/AudioDevice.h"

#include "platform/sdl/AudioKeeper.h"

namespace zorbalt::platform::sdl {

namespace {
std::atomic<bool> gForceInt16{false};
std::atomic<AudioEndpointMaker> gEndpointMaker{nullptr};
}  // namespace

void ForcePlayerInt16ForTesting(bool force) { gForceInt16.store(force); }
bool PlayerInt16Forced() { return gForceInt16.load(); }

void SetAudioEndpointMakerForTesting(AudioEndpointMaker maker) { gEndpointMaker.store(maker); }

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(int frequency, AudioSampleType wanted, bool acceptInt16, FillFunc fill,
                       void* cookie) {
    Close();
    AudioEndpoint::Wanted want;
    want.frequency = frequency;
    want.channels = kChannels;
    want.frames = kBufferFrames;
    want.type = wanted;
    want.acceptInt16 = acceptInt16;
    const AudioEndpointMaker maker = gEndpointMaker.load();
    auto keeper = std::make_shared<AudioKeeper>(maker != nullptr ? maker() : MakeSdlAudioEndpoint(),
                                                want, fill, cookie);
    if (!keeper->Open()) {
        mError = keeper->Error();
        return false;
    }
    mType = keeper->SampleType();
    mFrequency = frequency;
    AudioKeeper::Watch(keeper);
    // Kept only after a successful open, so a failed one leaves the device closed.
    mCore = std::move(keeper);
    return true;
}

void AudioDevice::Close() {
    if (!mCore) return;
    // Dropping the pointer alone might not end the keeper, as its watchdog thread can share it.
    mCore->Shut();
    mCore.reset();
}

std::size_t AudioDevice::BufferBytes() const {
    const std::size_t sampleBytes = mType == AudioSampleType::Float32 ? 4 : 2;
    // 1024 frames of 2 channels make 8192 bytes as float, 4096 as 16-bit.
    return std::size_t{kBufferFrames} * kChannels * sampleBytes;
}

void AudioDevice::Start() {
    if (mCore) mCore->Start();
}

void AudioDevice::Stop() {
    if (mCore) mCore->Stop();
}

bool AudioDevice::IsRunning() const { return mCore && mCore->IsRunning(); }

std::mutex& AudioDevice::FillLock() { return mCore ? mCore->FillLock() : mClosedLock; }

}  // namespace zorbalt::platform::sdl
