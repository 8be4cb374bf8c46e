// BSubscriber: a client of a BDACStream. EnterStream starts calls of the
// entry function with the stream's buffer, which holds silence (the audio
// the subscriber is to be mixed with); ExitStream(true) returns after the
// last call.
#pragma once

#include <memory>

#include "platform/kernel/KernelTypes.h"

class BDACStream;

using subscriber_id = void*;
using enter_stream_hook = bool (*)(void* userData, char* buffer, size_t count, void* header);
using exit_stream_hook = status_t (*)(void* userData, status_t error);

class BSubscriber {
public:
    explicit BSubscriber(const char* name = nullptr);
    virtual ~BSubscriber();
    BSubscriber(const BSubscriber&) = delete;
    BSubscriber& operator=(const BSubscriber&) = delete;

    // 0 on success; an error when the stream has no audio device.
    status_t Subscribe(BDACStream* stream);
    status_t Unsubscribe();
    status_t EnterStream(subscriber_id neighbor, bool before, void* userData,
                         enter_stream_hook entry, exit_stream_hook exit, bool background);
    status_t ExitStream(bool synch = false);
    const char* Name() const;

    struct Internal;

private:
    std::unique_ptr<Internal> mInternal;
};
