// A two-pole filter section: the formants of the voices and the muffling of
// the bangs.
#pragma once

namespace zorbalt::datagen {

class Biquad {
public:
    static constexpr double kRate = 22050.0;

    // Band-pass with 0 dB at the centre; `bandwidth` in Hz.
    void setBandPass(double centre, double bandwidth);
    void setLowPass(double cutoff, double q = 0.7071);
    double process(double x);

private:
    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

}  // namespace zorbalt::datagen
