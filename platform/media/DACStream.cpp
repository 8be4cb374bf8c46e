#include "platform/media/DACStream.h"

#include "platform/sdl/AudioStream.h"

BDACStream::BDACStream() : mInternal(std::make_unique<Internal>()) {}

// Subscribers that outlive the stream keep a shut one: they can no longer
// enter it.
BDACStream::~BDACStream() { mInternal->stream->Shut(); }

status_t BDACStream::SetSamplingRate(float rate) { return mInternal->stream->SetRate(rate); }

status_t BDACStream::SamplingRate(float* rate) const {
    if (rate == nullptr) return B_BAD_VALUE;
    *rate = mInternal->stream->Rate();
    return B_OK;
}
