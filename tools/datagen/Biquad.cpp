/*
 * Filters sound one sample at a time with a second-order recursive section. A setter works out
 * five coefficients, already divided by a0, and process() applies them to the last two inputs and
 * outputs; retuning keeps that history.
 */
#include "tools/datagen/Biquad.h"

#include <algorithm>
#include <cmath>

namespace zorbalt::datagen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Biquad::setBandPass(double centre, double bandwidth) {
    // The ceiling, 9922.5 Hz, keeps w below pi, so sin(w) and alpha stay above zero and the filter
    // stays stable.
    centre = std::clamp(centre, 20.0, kRate * 0.45);
    const double w = 2 * kPi * centre / kRate;
    const double q = centre / std::max(bandwidth, 1.0);
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    mB0 = alpha / a0;
    mB1 = 0;
    mB2 = -alpha / a0;
    mA1 = -2 * std::cos(w) / a0;
    mA2 = (1 - alpha) / a0;
}

void Biquad::setLowPass(double cutoff, double q) {
    cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
    const double w = 2 * kPi * cutoff / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    mB0 = (1 - c) / 2 / a0;
    mB1 = (1 - c) / a0;
    mB2 = (1 - c) / 2 / a0;
    mA1 = -2 * c / a0;
    mA2 = (1 - alpha) / a0;
}

double Biquad::process(double x) {
    const double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    return y;
}

}  // namespace zorbalt::datagen
