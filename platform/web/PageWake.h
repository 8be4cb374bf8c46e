// What the display's thread sleeps on in the page. The page's input events
// reach that thread through a ring (PageEventRing.h), which it reads only when
// it looks: so the page bumps this word after putting one there, as the
// program's own wake-ups do, and the thread sleeps until then instead of
// looking every millisecond.
#pragma once

#include <atomic>
#include <cstdint>

namespace zorbalt::platform::web {

std::atomic<uint32_t>& DisplayWakeWord();

}  // namespace zorbalt::platform::web
