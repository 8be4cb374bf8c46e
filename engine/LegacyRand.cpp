#include "engine/LegacyRand.h"

#include <atomic>

namespace {
// Only the engine thread draws during a game; the atomic keeps a test that
// seeds from another thread well defined.
std::atomic<unsigned long> sLegacySeed{1};
}  // namespace

int legacy_rand() {
    unsigned long next = sLegacySeed.load(std::memory_order_relaxed);
    next = (next * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    sLegacySeed.store(next, std::memory_order_relaxed);
    return int((next / 65536UL) % 32768UL);
}

void legacy_srand(unsigned seed) {
    sLegacySeed.store(seed, std::memory_order_relaxed);
}

void engine_srand(unsigned seed) {
    std::srand(seed);
    legacy_srand(seed);
}
