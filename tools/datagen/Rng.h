// The generator's own random source (xorshift64*): the same numbers on every
// machine and library, which rand() does not promise.
#pragma once

#include <cstdint>

namespace zorbalt::datagen {

class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    uint64_t next() {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        return mState * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1).
    double signedUnit() { return unit() * 2.0 - 1.0; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t mState;
};

}  // namespace zorbalt::datagen
