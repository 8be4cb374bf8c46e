// A sound driver the test controls, put under every AudioDevice made while
// a FakeAudioDriver lives: its device can be removed (the driver says so),
// can stall (stops asking for buffers and says nothing), can be held back
// (asks for nothing, as a page's before the first click), can refuse opens
// and can hang in one. It asks for a buffer every 5 ms while running.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/sdl/AudioEndpoint.h"

namespace zorbalt::soundtest {

struct FakeAudioDriver {
    FakeAudioDriver();
    ~FakeAudioDriver();
    FakeAudioDriver(const FakeAudioDriver&) = delete;
    FakeAudioDriver& operator=(const FakeAudioDriver&) = delete;

    void ReleaseHungOpens();

    std::atomic<bool> present{true};  // opens work and an open device is not lost
    std::atomic<bool> stalled{false};
    std::atomic<bool> heldBack{false};
    std::atomic<bool> pullMustNotWait{false};  // as a page's driver
    std::atomic<bool> hangOpens{false};
    std::atomic<bool> int16Only{false};
    std::atomic<int> opens{0};     // that worked
    std::atomic<bool> open{false};
    std::atomic<int> pulls{0};
    std::atomic<int> loudPulls{0};  // buffers that came back holding sound
    std::atomic<int> hungOpens{0};  // inside a hung open now

    std::mutex hangLock;
    std::condition_variable hangEnd;
};

// The driver that the devices made now use; null when none.
FakeAudioDriver* CurrentFakeAudioDriver();

}  // namespace zorbalt::soundtest
