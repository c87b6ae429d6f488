#include "controls/Spring.h"

#include <cmath>

namespace partsong {
namespace {

// Left at a thousandth, a 40-point button is 0.04 points from its target:
// less than a pixel, so the scaling that closes the gap is not seen as a jump.
constexpr double kSettledFraction = 1e-3;

struct SpringModel {
    double slowRate;  // per second, both rates positive
    double fastRate;
    double slowWeight;
    double fastWeight;
    double endProgress;  // the unscaled progress at the end of the duration

    // The unscaled progress `seconds` into the motion: 1 less the distance
    // from rest, computed with expm1 so the start keeps its precision.
    double progressAt(double seconds) const {
        return -(slowWeight * std::expm1(-slowRate * seconds) + fastWeight * std::expm1(-fastRate * seconds));
    }
};

SpringModel makeModel() {
    const double zeta = kSpringDampingRatio;
    const double root = zeta + std::sqrt(zeta * zeta - 1);
    SpringModel model{};
    model.slowRate = std::log(1 / kSettledFraction) / kSpringDuration;
    // The rates are omega / root and omega * root, the roots of the
    // oscillator's characteristic equation.
    model.fastRate = model.slowRate * root * root;
    // Distance 1 and velocity -kSpringInitialVelocity at the start.
    const double v0 = kSpringInitialVelocity;
    model.slowWeight = (model.fastRate - v0) / (model.fastRate - model.slowRate);
    model.fastWeight = (v0 - model.slowRate) / (model.fastRate - model.slowRate);
    model.endProgress = model.progressAt(kSpringDuration);
    return model;
}

}  // namespace

double springProgress(double t) {
    static const SpringModel model = makeModel();
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return model.progressAt(t * kSpringDuration) / model.endProgress;
}

}  // namespace partsong
