#include "platform/web/PageEventRing.h"

#include <cstdlib>

namespace zorbalt::platform::web {

PageEventRing& PageEvents() {
    static PageEventRing ring;
    return ring;
}

void RunPageEvents() {
    PageEventRing& ring = PageEvents();
    uint32_t taken = ring.taken.load(std::memory_order_relaxed);
    const uint32_t put = ring.put.load(std::memory_order_acquire);
    // Every handler the runtime calls for an event is int(int, const T*,
    // void*), which a page's function table holds as one type.
    using Handler = int (*)(int, const void*, void*);
    while (taken != put) {
        const PageEventRing::Entry entry = ring.entries[taken % PageEventRing::kSize];
        ring.taken.store(++taken, std::memory_order_release);  // the writer may reuse it now
        void* event = reinterpret_cast<void*>(static_cast<uintptr_t>(entry.event));
        auto handler = reinterpret_cast<Handler>(static_cast<uintptr_t>(entry.handler));
        handler(static_cast<int>(entry.type), event, reinterpret_cast<void*>(static_cast<uintptr_t>(entry.user)));
        std::free(event);
    }
}

}  // namespace zorbalt::platform::web
