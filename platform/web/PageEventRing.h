// The page's events for the display's thread. The runtime would hand each
// one over as a queued call and post the display's worker a message to look
// at it; that worker never goes back to its event loop, so the messages
// stayed queued there, about a kilobyte for every pointer move, for as long
// as the page lived. The page's thread puts them in this ring instead
// (CanvasWindows.cpp), the one writer; the display's thread, the one reader,
// takes them in order each time it wakes.
#pragma once

#include <atomic>
#include <cstdint>

namespace zorbalt::platform::web {

struct PageEventRing {
    static constexpr uint32_t kSize = 1024;  // a power of two
    // One of the runtime's event handler calls: handler(type, event, user),
    // then event freed.
    struct Entry {
        uint32_t handler;
        uint32_t type;
        uint32_t event;
        uint32_t user;
    };
    std::atomic<uint32_t> taken{0};  // entries taken so far, by the reader
    std::atomic<uint32_t> put{0};    // entries put so far, by the writer
    Entry entries[kSize] = {};
};

PageEventRing& PageEvents();

// Runs every event in the ring, oldest first; on the display's thread.
void RunPageEvents();

}  // namespace zorbalt::platform::web
