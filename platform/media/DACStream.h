// BDACStream: the older audio output, a 16-bit stereo stream at the sampling
// rate set. Subscribers enter it with an entry function that is called on
// the stream's thread for every buffer.
#pragma once

#include <memory>

#include "platform/kernel/KernelTypes.h"

class BSubscriber;

class BDACStream {
public:
    BDACStream();
    virtual ~BDACStream();
    BDACStream(const BDACStream&) = delete;
    BDACStream& operator=(const BDACStream&) = delete;

    status_t SetSamplingRate(float rate);
    status_t SamplingRate(float* rate) const;

    struct Internal;
    Internal* GetInternal() const { return mInternal.get(); }

private:
    std::unique_ptr<Internal> mInternal;
};
