/*
 * Makes runs of samples and combines them. voice(), noise() and tone() each return a new run,
 * calling their curves with t from 0 up to but not including 1; mix() layers runs into a target
 * and normalize() sets the peak. Nothing here clips, so a sum may leave [-1, 1] until it is
 * normalized.
 */
#include "tools/datagen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/Biquad.h"

namespace zorbalt::datagen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Samples Synth::voice(double seconds, const Vowel& from, const Vowel& to, const std::function<double(double)>& pitch,
                     const std::function<double(double)>& loud, double breath, Rng& rng) {
    const int n = frames(seconds);
    Samples out(std::size_t(n), 0.0);
    Biquad f1, f2, f3;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        // Also true at i = 0, so the filters are tuned before their first sample.
        if (i % 32 == 0) {  // formants glide slowly; no need to retune every sample
            const double a = t;
            f1.setBandPass(from.f1 + (to.f1 - from.f1) * a, 90);
            f2.setBandPass(from.f2 + (to.f2 - from.f2) * a, 110);
            f3.setBandPass(from.f3 + (to.f3 - from.f3) * a, 150);
        }
        // Phase counts cycles and is accumulated, so it does not jump when the pitch changes:
        // 220.5 Hz adds about 0.01 a sample, a cycle every 100.
        phase += pitch(t) * (1.0 + 0.01 * rng.signedUnit()) / kRate;
        phase -= std::floor(phase);
        // A glottal-like pulse: a falling ramp, rich in harmonics.
        const double source = (1.0 - 2.0 * phase) * (1.0 - breath) + rng.signedUnit() * breath;
        const double y = f1.process(source) + 0.6 * f2.process(source) + 0.3 * f3.process(source);
        out[std::size_t(i)] = y * loud(t);
    }
    return out;
}

Samples Synth::noise(double seconds, const std::function<double(double)>& cutoff,
                     const std::function<double(double)>& loud, Rng& rng) {
    const int n = frames(seconds);
    Samples out(std::size_t(n), 0.0);
    Biquad lp;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        if (i % 16 == 0) lp.setLowPass(cutoff(t));
        out[std::size_t(i)] = lp.process(rng.signedUnit()) * loud(t);
    }
    return out;
}

Samples Synth::tone(double seconds, const std::function<double(double)>& frequency,
                    const std::function<double(double)>& loud) {
    const int n = frames(seconds);
    Samples out(std::size_t(n), 0.0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        phase += frequency(t) / kRate;
        phase -= std::floor(phase);
        out[std::size_t(i)] = std::sin(2 * kPi * phase) * loud(t);
    }
    return out;
}

void Synth::mix(Samples& target, const Samples& source, double start, double gain) {
    // A negative start counts as 0.
    const std::size_t at = std::size_t(std::max(0, frames(start)));
    // A target of 100 samples taking 50 from sample 80 on grows to 130.
    if (target.size() < at + source.size()) target.resize(at + source.size(), 0.0);
    for (std::size_t i = 0; i < source.size(); ++i) target[at + i] += source[i] * gain;
}

void Synth::normalize(Samples& s, double peak) {
    double top = 0;
    for (double v : s) top = std::max(top, std::abs(v));
    // A silent or empty run has no peak to divide by, so it stays as it is.
    if (top <= 0) return;
    for (double& v : s) v *= peak / top;
}

double Synth::hit(double t, double attack, double decay) {
    // With attack 0.1 and decay 0.2, t = 0.05 gives 0.5, t = 0.1 gives 1 and t = 0.3 about 0.37.
    // An attack of 0 never reaches this division.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

}  // namespace zorbalt::datagen
