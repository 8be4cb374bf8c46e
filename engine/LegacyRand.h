// The random source of the engine. The legacy build ran on a runtime whose
// rand() gave 0..32767, and its arithmetic (rand() * n / 32768) depends on
// that range, so it gets a generator of exactly that range; the current build
// uses the C library's rand(), which rand_double expects to reach 2147483647.
#pragma once

#include <cstdlib>

// The classic portable generator: 0 to 32767.
int legacy_rand();
void legacy_srand(unsigned seed);

// Seeds both generators, so that either build replays from one seed.
void engine_srand(unsigned seed);

// rand() as the build in use knew it.
inline int engine_rand() {
#if ZORBALT_LEGACY
    return legacy_rand();
#else
    return std::rand();
#endif
}
