#include "platform/media/Subscriber.h"

#include <string>

#include "platform/sdl/AudioStream.h"

struct BSubscriber::Internal {
    std::string name;
    std::shared_ptr<zorbalt::platform::sdl::AudioStream> stream;
};

BSubscriber::BSubscriber(const char* name) : mInternal(std::make_unique<Internal>()) {
    if (name != nullptr) mInternal->name = name;
}

BSubscriber::~BSubscriber() { Unsubscribe(); }

status_t BSubscriber::Subscribe(BDACStream* stream) {
    if (stream == nullptr) return B_BAD_VALUE;
    if (mInternal->stream) return B_BUSY;
    auto shared = stream->GetInternal()->stream;
    if (!shared->OpenDevice()) return B_ERROR;
    mInternal->stream = std::move(shared);
    return B_OK;
}

status_t BSubscriber::Unsubscribe() {
    if (!mInternal->stream) return B_NO_INIT;
    if (mInternal->stream->Entered(mInternal.get())) mInternal->stream->Leave(mInternal.get());
    mInternal->stream.reset();
    return B_OK;
}

// Calls always run on the stream's thread, so background is the only mode;
// the neighbour and position are not needed with the game's one subscriber:
// a new client is called after those already entered.
status_t BSubscriber::EnterStream(subscriber_id /*neighbor*/, bool /*before*/, void* userData,
                                  enter_stream_hook entry, exit_stream_hook exit,
                                  bool /*background*/) {
    if (!mInternal->stream) return B_NO_INIT;
    return mInternal->stream->Enter(mInternal.get(), userData, entry, exit);
}

// Leaving always waits for a call in progress; synch only asked for that.
status_t BSubscriber::ExitStream(bool /*synch*/) {
    if (!mInternal->stream) return B_NO_INIT;
    return mInternal->stream->Leave(mInternal.get());
}

const char* BSubscriber::Name() const { return mInternal->name.c_str(); }
