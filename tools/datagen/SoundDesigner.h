// What each of the game's sounds is made of.
#pragma once

#include "tools/datagen/Synth.h"

namespace zorbalt::datagen {

class SoundDesigner {
public:
    static Samples crowdArrives();
    static Samples closing();
    static Samples gunshot(uint64_t seed);
    static Samples zap();
    static Samples click();
    static Samples explosion();
    static Samples mine();
    static Samples idle(int which);  // 0 to 4
    static Samples cry(int which);   // 0 to 9
    static Samples rumble(double seconds, bool loopable);

private:
    static Samples babble(double seconds, int voices, double pitchLow, double pitchHigh, Rng& rng);
};

}  // namespace zorbalt::datagen
