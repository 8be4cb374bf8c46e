// What the display's thread sleeps on in the page. The runtime hands the
// page's input events to that thread as queued calls, which it runs only
// when it looks: so the page bumps this word after queueing one, as the
// program's own wake-ups do, and the thread sleeps until then instead of
// looking every millisecond.
#pragma once

#include <atomic>
#include <cstdint>

namespace zorbalt::platform::web {

std::atomic<uint32_t>& DisplayWakeWord();

}  // namespace zorbalt::platform::web
