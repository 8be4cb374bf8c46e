/*
 * Layers tones, noise and voices from Synth, places them in time with mix and brings the sum to a
 * set level with normalize. The curves passed as lambdas take the position in the sound as a
 * fraction from 0 to 1, not seconds. Each public sound starts its own Rng from a fixed or given
 * seed, so it comes out the same on each run; adding or reordering draws changes everything drawn
 * after them. babble() shares its caller's Rng and leaves the level to the caller.
 */
#include "tools/datagen/SoundDesigner.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/Biquad.h"

namespace zorbalt::datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.5;  // about -6 dBFS: room for a shot and a few cries at once

const Vowel kA{730, 1090, 2440};
const Vowel kO{570, 840, 2410};
const Vowel kU{300, 870, 2240};
const Vowel kE{530, 1840, 2480};
const Vowel kI{300, 2200, 2950};
const Vowel kAe{660, 1720, 2410};
const Vowel kM{250, 1000, 2300};  // a closed-mouth hum
// babble() picks from this table with below(6), so the count there must follow any change here.
// The hum kM is left out on purpose of the list and is used by name in idle().
const Vowel kVowels[] = {kA, kO, kU, kE, kI, kAe};

// One factor for all three frequencies keeps their ratios, so the vowel stays recognisable while
// the speaker seems smaller or larger. With k = 1.2, kA becomes 876, 1308, 2928.
Vowel scaled(const Vowel& v, double k) { return {v.f1 * k, v.f2 * k, v.f3 * k}; }

// Expects t from 0 to 1 and starts and ends with zero slope, which avoids a kink where a fade
// meets the steady part. A quarter of the way gives about 0.16, halfway gives 0.5.
double smoothstep(double t) { return t * t * (3 - 2 * t); }

// Rises over `in` and falls over `out`, both fractions of the length.
double swell(double t, double in, double out) {
    double v = 1;
    if (t < in) v = smoothstep(t / in);
    if (t > 1 - out) v = std::min(v, smoothstep((1 - t) / out));
    return v;
}

}  // namespace

// Each voice keeps one base pitch and strings random syllables with short pauses until the time is
// nearly used up. The voices start up to 0.3 s apart so that they don't speak in step. A length of
// 0.2 s or less gives silence.
Samples SoundDesigner::babble(double seconds, int voices, double pitchLow, double pitchHigh, Rng& rng) {
    Samples out(std::size_t(Synth::frames(seconds)), 0.0);
    for (int v = 0; v < voices; ++v) {
        const double base = rng.range(pitchLow, pitchHigh);
        // Higher voices get higher vowel frequencies too, as from a smaller speaker.
        const double size = base > 180 ? 1.2 : 1.0;
        double t = rng.range(0.0, 0.3);
        while (t < seconds - 0.2) {
            const double len = rng.range(0.08, 0.22);
            const Vowel& a = kVowels[rng.below(6)];
            const Vowel& b = kVowels[rng.below(6)];
            // The pitch glides over the syllable, ending between 25% below and 20% above the base.
            const double rise = rng.range(-0.25, 0.2);
            Samples syl = Synth::voice(
                len, scaled(a, size), scaled(b, size), [=](double u) { return base * (1 + rise * u); },
                [](double u) { return std::sin(kPi * u); }, 0.15, rng);
            Synth::mix(out, syl, t, rng.range(0.5, 1.0));
            t += len + rng.range(0.01, 0.15);
        }
    }
    // The last syllable can start just over 0.2 s before the end and last up to 0.22 s, so the
    // length is set again here.
    out.resize(std::size_t(Synth::frames(seconds)));
    return out;
}

// Many voices coming closer, with a few shouts on top.
Samples SoundDesigner::crowdArrives() {
    Rng rng(101);
    const double len = 3.2;
    Samples s = babble(len, 9, 95, 260, rng);
    // The level starts at 0.2, is 0.6 a quarter of the way in, full from the middle, and drops
    // back to 0.2 over the last 15%. It is applied before the shouts, which therefore keep their
    // own level.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= 0.2 + 0.8 * swell(double(i) / s.size(), 0.5, 0.15);
    for (int k = 0; k < 3; ++k) {
        const double p = rng.range(160, 260);
        Samples hey = Synth::voice(0.3, kE, kI, [=](double u) { return p * (1 + 0.3 * u); },
                                   [](double u) { return swell(u, 0.1, 0.4); }, 0.1, rng);
        // The shouts start at 1.2, 1.8 and 2.4 s; the last ends at 2.7 s, inside the 3.2 s.
        Synth::mix(s, hey, 1.2 + k * 0.6, 1.6);
    }
    s.resize(std::size_t(Synth::frames(len)));
    Synth::normalize(s, kPeak);
    return s;
}

// A sad brass "wah, wah, wah, waaah" over a crowd that drifts away: about five seconds.
Samples SoundDesigner::closing() {
    Rng rng(202);
    Samples s;
    // Each note is a semitone below the one before.
    const double notes[] = {233.1, 220.0, 207.7, 196.0};
    double t = 0.1;
    for (int n = 0; n < 4; ++n) {
        const double len = n < 3 ? 0.75 : 2.4;
        // Copied into locals because the lambdas below capture them by value.
        const double f = notes[n];
        const bool last = n == 3;
        Samples note = Synth::voice(
            len, kO, kA,
            [=](double u) { return f * (1 - 0.03 * u) * (last ? 1 + 0.025 * std::sin(2 * kPi * 5.5 * u * len) : 1); },
            [=](double u) { return swell(u, 0.08, last ? 0.5 : 0.25); }, 0.05, rng);
        Synth::mix(s, note, t);
        // Notes start at 0.1, 0.9, 1.7 and 2.5 s, so the long one ends at 4.9 s, just inside the 5
        // s total.
        t += len + 0.05;
    }
    Samples crowd = babble(5.0, 6, 100, 220, rng);
    for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i] *= 0.35 * (1 - double(i) / crowd.size());
    Synth::mix(s, crowd, 0.0);
    s.resize(std::size_t(Synth::frames(5.0)));
    // A last fade over everything, 0.05 s in and 0.4 s out, so neither end clicks.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= swell(double(i) / s.size(), 0.01, 0.08);
    Synth::normalize(s, kPeak);
    return s;
}

// A crack of noise, a thump under it and a short echo.
Samples SoundDesigner::gunshot(uint64_t seed) {
    Rng rng(seed);
    const double len = 0.6;
    // The frequency curve drops from 9300 to about 322, so the bright crack quickly turns dull.
    Samples s = Synth::noise(len, [](double u) { return 9000 * std::exp(-u * 6) + 300; },
                             [](double u) { return Synth::hit(u, 0.005, 0.08); }, rng);
    Samples thump = Synth::tone(len, [](double u) { return 110 * std::exp(-u * 2) + 45; },
                                [](double u) { return Synth::hit(u, 0.01, 0.12); });
    Synth::mix(s, thump, 0.0, 0.8);
    // The echo needs its own copy, taken after the thump is in, because s is changed while the
    // echo is mixed into it.
    Samples echo = s;
    Synth::mix(s, echo, 0.11, 0.25);
    s.resize(std::size_t(Synth::frames(len)));
    Synth::normalize(s, kPeak);
    return s;
}

// Mains hum turned harsh, with crackles.
Samples SoundDesigner::zap() {
    Rng rng(303);
    const double len = 0.8;
    const int n = Synth::frames(len);
    Samples s(std::size_t(n), 0.0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double u = double(i) / n;
        // Adding up the phase step by step keeps the wave unbroken while its frequency swings
        // between 80 and 160 Hz; the next line wraps it into 0 to 1.
        phase += (120 + 40 * std::sin(2 * kPi * 7 * u)) / Synth::kRate;
        phase -= std::floor(phase);
        const double buzz = phase < 0.5 ? 1.0 : -1.0;
        // About one sample in fifty gets a spike, and only those samples use an extra random draw.
        const double crackle = rng.unit() < 0.02 ? rng.signedUnit() * 2.5 : 0.0;
        s[std::size_t(i)] = (0.6 * buzz + 0.5 * rng.signedUnit() + crackle) * swell(u, 0.02, 0.3) *
                            (0.7 + 0.3 * std::sin(2 * kPi * 23 * u));
    }
    Biquad lp;
    lp.setLowPass(5000);
    // The filter carries state from sample to sample, so it must run in order; it softens the hard
    // edges of the square wave and the spikes.
    for (double& v : s) v = lp.process(v);
    Synth::normalize(s, kPeak);
    return s;
}

// A short mechanical click: two ticks.
Samples SoundDesigner::click() {
    Rng rng(404);
    Samples s = Synth::tone(0.012, [](double) { return 2400; }, [](double u) { return Synth::hit(u, 0.05, 0.25); });
    Samples tock = Synth::tone(0.03, [](double) { return 1100; }, [](double u) { return Synth::hit(u, 0.05, 0.2); });
    Synth::mix(s, tock, 0.025, 0.8);
    Samples grit = Synth::noise(0.01, [](double) { return 6000; }, [](double u) { return 1 - u; }, rng);
    Synth::mix(s, grit, 0.0, 0.5);
    // The second tick ends at 0.055 s; the rest up to 0.07 s is filled with silence.
    s.resize(std::size_t(Synth::frames(0.07)), 0.0);
    Synth::normalize(s, 0.45);
    return s;
}

Samples SoundDesigner::explosion() {
    Rng rng(505);
    const double len = 1.8;
    Samples s = Synth::noise(len, [](double u) { return 4000 * std::exp(-u * 5) + 120; },
                             [](double u) { return Synth::hit(u, 0.01, 0.3); }, rng);
    Samples boom = Synth::tone(len, [](double u) { return 60 * std::exp(-u * 1.5) + 30; },
                               [](double u) { return Synth::hit(u, 0.01, 0.25); });
    Synth::mix(s, boom, 0.0, 0.9);
    // The latest bit starts before 1.2 s and lasts 0.05 s, so the debris never lengthens the 1.8 s
    // sound.
    for (int k = 0; k < 6; ++k) {  // debris
        Samples bit = Synth::noise(0.05, [](double) { return 3000; }, [](double u) { return 1 - u; }, rng);
        const double at = rng.range(0.25, 1.2);  // drawn apart: argument order is unspecified
        Synth::mix(s, bit, at, rng.range(0.1, 0.25));
    }
    Synth::normalize(s, kPeak);
    return s;
}

// A beep from the fuse, then a short hard blast.
Samples SoundDesigner::mine() {
    Rng rng(606);
    Samples s = Synth::tone(0.15, [](double) { return 1800; }, [](double u) { return swell(u, 0.05, 0.2) * 0.4; });
    Samples blast = Synth::noise(1.0, [](double u) { return 6000 * std::exp(-u * 7) + 150; },
                                 [](double u) { return Synth::hit(u, 0.004, 0.18); }, rng);
    Samples thud = Synth::tone(1.0, [](double u) { return 80 * std::exp(-u * 3) + 35; },
                               [](double u) { return Synth::hit(u, 0.004, 0.2); });
    // Blast and thud start together, 0.1 s after the beep stops, which makes the whole sound 1.25
    // s long.
    Synth::mix(s, blast, 0.25);
    Synth::mix(s, thud, 0.25, 1.0);
    Synth::normalize(s, kPeak);
    return s;
}

Samples SoundDesigner::idle(int which) {
    // A seed of its own for each variant, so changing the draws in one leaves the others as they
    // are.
    Rng rng(700 + uint64_t(which));
    Samples s;
    switch (which) {
        case 0: {  // chatter
            s = babble(2.2, 6, 100, 240, rng);
            for (std::size_t i = 0; i < s.size(); ++i) s[i] *= swell(double(i) / s.size(), 0.2, 0.3);
            break;
        }
        case 1: {  // a nerdy laugh: "ha-ha-ha-ha" climbing
            for (int k = 0; k < 6; ++k) {
                // The pitch climbs from 170 to 230 over the six syllables, each 0.13 s long with a
                // 0.06 s gap.
                const double p = 170 + k * 12;
                Samples ha = Synth::voice(0.13, kAe, kA, [=](double u) { return p * (1 - 0.1 * u); },
                                          [](double u) { return swell(u, 0.15, 0.5); }, 0.35, rng);
                Synth::mix(s, ha, k * 0.19);
            }
            break;
        }
        case 2: {  // a whistled little tune
            const double tune[] = {784, 988, 1175, 988, 1568};
            for (int k = 0; k < 5; ++k) {
                const double f = tune[k];
                const double len = k == 4 ? 0.5 : 0.2;
                Samples w = Synth::tone(len, [=](double u) { return f * (1 + 0.01 * std::sin(2 * kPi * 6 * u * len)); },
                                        [](double u) { return swell(u, 0.1, 0.3); });
                // Breath noise with the same envelope as the note at a tenth of the strength, so
                // both fade together.
                Samples air = Synth::noise(len, [](double) { return 3000; }, [](double u) { return 0.1 * swell(u, 0.1, 0.3); }, rng);
                Synth::mix(w, air, 0.0);
                Synth::mix(s, w, k * 0.22);
            }
            break;
        }
        case 3: {  // "hmm? hmm!" - a puzzled hum rising then falling
            Samples a = Synth::voice(0.5, kM, kM, [](double u) { return 120 + 60 * u; },
                                     [](double u) { return swell(u, 0.2, 0.3); }, 0.05, rng);
            Samples b = Synth::voice(0.45, kM, kU, [](double u) { return 170 - 50 * u; },
                                     [](double u) { return swell(u, 0.2, 0.4); }, 0.05, rng);
            Synth::mix(s, a, 0.0);
            // The first hum ends at 0.5 s, which leaves a pause of 0.15 s before the answer.
            Synth::mix(s, b, 0.65);
            break;
        }
        // Takes 4 and also any number outside 0 to 3. The pitch of each voice rises by a quarter
        // to the middle and returns.
        default: {  // the whole crowd goes "ooooh"
            for (int v = 0; v < 8; ++v) {
                const double p = rng.range(100, 250);
                const double k = p > 180 ? 1.2 : 1.0;
                Samples o = Synth::voice(1.6, scaled(kU, k), scaled(kO, k), [=](double u) { return p * (1 + 0.25 * std::sin(kPi * u)); },
                                         [](double u) { return swell(u, 0.3, 0.35); }, 0.1, rng);
                const double at = rng.range(0.0, 0.15);
                Synth::mix(s, o, at, rng.range(0.6, 1.0));
            }
            break;
        }
    }
    Synth::normalize(s, 0.45);
    return s;
}

// Ten ways to die loudly: voice, pitch, vowel and length all differ.
Samples SoundDesigner::cry(int which) {
    struct Cry {
        double seconds, pitch, fall, size, breath;
        Vowel from, to;
    };
    const Cry cries[10] = {
        {0.70, 150, 0.35, 1.00, 0.10, kA, kA},   // a man's "aaah"
        {0.45, 320, 0.30, 1.25, 0.08, kAe, kE},  // a high yelp
        {1.10, 110, 0.45, 0.95, 0.15, kA, kU},   // a long fading "aaauuugh"
        {0.38, 210, 0.10, 1.10, 0.35, kU, kA},   // a short hoarse "uah"
        {0.85, 260, 0.55, 1.20, 0.08, kE, kI},   // "eeeee" dropping
        {0.60, 95, 0.20, 0.90, 0.25, kO, kO},    // a deep "oof-ooh"
        {0.95, 380, 0.40, 1.30, 0.05, kI, kA},   // a scream
        {0.50, 170, 0.25, 1.05, 0.20, kAe, kO},  // "waah"
        {0.75, 135, 0.60, 1.00, 0.12, kO, kA},   // "ohaaa" falling hard
        {1.25, 230, 0.50, 1.15, 0.10, kA, kE},   // the long theatrical one
    };
    // The table row wraps round but the seed does not: 12 uses row 2 with other random numbers
    // than 2 does. which must not be negative, as it would index before the table.
    const Cry& c = cries[which % 10];
    Rng rng(800 + uint64_t(which));
    const double wobble = 4 + which % 4;
    Samples s = Synth::voice(
        c.seconds, scaled(c.from, c.size), scaled(c.to, c.size),
        [=](double u) {
            // The pitch rises 15% in the first tenth, then falls in a straight line to 1 - fall;
            // both pieces give 1.15 at u = 0.1. The first row goes from 150 up to 172.5 and down
            // to 97.5.
            const double bend = u < 0.1 ? 1 + 0.15 * u / 0.1 : 1.15 - (0.15 + c.fall) * (u - 0.1) / 0.9;
            return c.pitch * bend * (1 + 0.03 * std::sin(2 * kPi * wobble * u * c.seconds));
        },
        [](double u) { return swell(u, 0.04, 0.45); }, c.breath, rng);
    Synth::normalize(s, kPeak);
    return s;
}

// A diesel chug over the crunch of the drum. When `loopable`, every part
// repeats a whole number of times in the length, so the end runs into the start.
Samples SoundDesigner::rumble(double seconds, bool loopable) {
    Rng rng(loopable ? 901 : 902);
    const int n = Synth::frames(seconds);
    Samples s(std::size_t(n), 0.0);
    // Rounds the cycles in the whole length, not the rate. At 1.25 s, 11.25 cycles become 11, so
    // the rate is 8.8 instead of 9.
    const double chug = loopable ? std::round(9.0 * seconds) / seconds : 9.0;
    const double hum = loopable ? std::round(38.0 * seconds) / seconds : 38.0;
    Biquad lp;
    lp.setLowPass(400);
    // When looping, the noise runs on past the end and that overrun is
    // faded into the start, so the last sample leads into the first.
    const int fade = loopable ? n / 8 : 0;
    Samples grit(std::size_t(n + fade));
    // One filter runs through the noise and its overrun without a reset, so sample n follows
    // smoothly from n - 1.
    for (double& g : grit) g = lp.process(rng.signedUnit());
    for (int i = 0; i < fade; ++i) {
        const double a = double(i) / fade;
        // At i = 0 the result is purely grit[n], the natural successor of the last sample. With n
        // = 8000 the fade is 1000 long, and i = 500 is an even blend of both.
        grit[std::size_t(i)] = grit[std::size_t(i)] * a + grit[std::size_t(n + i)] * (1 - a);
    }
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / Synth::kRate;
        const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * chug * t);
        const double body = std::sin(2 * kPi * hum * t) + 0.5 * std::sin(4 * kPi * hum * t);
        // A loop has no fade, since the dip to silence would be heard at each repeat.
        const double env = loopable ? 1.0 : swell(double(i) / n, 0.1, 0.15);
        // Squaring the pulse narrows its peaks into separate thuds, while the 0.4 keeps the engine
        // from falling silent between them.
        s[std::size_t(i)] = (0.6 * body * (0.4 + 0.6 * pulse * pulse) + 2.5 * grit[std::size_t(i)]) * env;
    }
    Synth::normalize(s, 0.45);
    return s;
}

}  // namespace zorbalt::datagen
