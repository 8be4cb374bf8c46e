// Building blocks of the game's sounds, as runs of samples in [-1, 1] at
// 22,050 per second.
#pragma once

#include <functional>
#include <vector>

#include "tools/datagen/Rng.h"

namespace zorbalt::datagen {

using Samples = std::vector<double>;

struct Vowel {
    double f1, f2, f3;
};

class Synth {
public:
    static constexpr double kRate = 22050.0;

    static int frames(double seconds) { return int(seconds * kRate + 0.5); }

    // A voice: a buzzing source through three formants. `pitch(t)` gives the
    // pitch in Hz and `loud(t)` the level at t in [0, 1] of the length;
    // `breath` mixes in noise for a hoarse or whispered voice.
    static Samples voice(double seconds, const Vowel& from, const Vowel& to,
                         const std::function<double(double)>& pitch,
                         const std::function<double(double)>& loud, double breath, Rng& rng);
    // White noise through a low-pass whose cutoff follows `cutoff(t)`, shaped by `loud(t)`.
    static Samples noise(double seconds, const std::function<double(double)>& cutoff,
                         const std::function<double(double)>& loud, Rng& rng);
    // A sine whose frequency and level follow the two curves.
    static Samples tone(double seconds, const std::function<double(double)>& frequency,
                        const std::function<double(double)>& loud);

    // Adds `source` into `target` from `start` seconds on, times `gain`; grows the target.
    static void mix(Samples& target, const Samples& source, double start, double gain = 1.0);
    // Scales to the given peak (0.5 is about -6 dBFS).
    static void normalize(Samples& s, double peak);
    // Attack then exponential-ish decay, for t in [0, 1].
    static double hit(double t, double attack, double decay);
};

}  // namespace zorbalt::datagen
