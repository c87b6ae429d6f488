#include "controls/Tempo.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/LineText.h"

namespace partsong {

// Halves such as 0.105 and 0.145 round up in float and down in double: the
// product must not be kept at a wider precision.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must round to float at every step");

float roundedTempo(float value) {
    // std::round on a float stays a float and rounds halves away from zero.
    return std::round(value * 100.0f) / 100.0f;
}

float steppedTempo(float value, int hundredths, float minimum, float maximum) {
    const float stepped = (std::round(value * 100.0f) + static_cast<float>(hundredths)) / 100.0f;
    return std::clamp(stepped, minimum, maximum);
}

std::string tempoText(float time) { return lineText(time); }

Rect trackRectForBounds(Rect bounds) { return {bounds.minX(), bounds.midY(), bounds.width, 0.25 * bounds.height}; }

Rect thumbRectForBounds(Rect bounds, Rect track, float value, float minimum, float maximum) {
    const double side = std::min(bounds.height, kThumbSide);
    double fraction = 0;
    if (maximum > minimum) fraction = (double{value} - minimum) / (double{maximum} - minimum);
    // Written so that a NaN value, which fails every comparison, rests at the start.
    if (!(fraction > 0)) fraction = 0;
    if (fraction > 1) fraction = 1;
    const double x = track.minX() + fraction * (track.width - side);
    return {x, track.midY() - side / 2, side, side};
}

SliderStep sliderStep(float value, float time, Rect thumbInRoot) {
    SliderStep step;
    step.valueLine = diagnosticLine("Slider value changed", value);
    const float rounded = roundedTempo(value);
    step.haptic = time != rounded;
    step.thumbLine = diagnosticLine("thumbRect", describeRect(thumbInRoot));
    step.labelCentreX = thumbInRoot.midX();
    step.time = rounded;
    step.labelText = tempoText(rounded);
    return step;
}

}  // namespace partsong
