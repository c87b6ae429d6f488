#pragma once

#include <string>

#include "layout/Geometry.h"

namespace partsong {

// Seconds between the starts of consecutive notes at every start. Kept as a
// 32-bit float and widened only when handed to the sound pool, so the
// default spacing is 0.12999999523162842 s, not 0.13.
inline constexpr float kInitialTime = 0.13f;

// The tempo slider's range, in seconds between notes.
inline constexpr float kTempoMinimum = 0.01f;
inline constexpr float kTempoMaximum = 0.25f;

// The side of the slider's thumb, at most; a shorter slider gets a smaller one.
inline constexpr double kThumbSide = 28.0;

// The slider's value in whole hundredths of a second, a half rounded away
// from zero, computed in 32-bit float throughout: 0.125 gives 0.13.
float roundedTempo(float value);

// Where a keyboard step of `hundredths` (negative: down) takes the slider
// from `value`: from the value's own hundredth, so steps land on whole
// hundredths, held within [minimum, maximum].
float steppedTempo(float value, int hundredths, float minimum, float maximum);

// The tempo label's text: the shortest decimal that reads back as the same
// float, so 0.1 and not 0.10.
std::string tempoText(float time);

// The slider's own track: the full width, from the vertical middle down a
// quarter of the height.
Rect trackRectForBounds(Rect bounds);

// Where the thumb is drawn for `value`: a square whose centre lies on the
// track's middle line, running from the track's left end at `minimum` to its
// right end at `maximum`; a value outside the range stays at the nearer end.
Rect thumbRectForBounds(Rect bounds, Rect track, float value, float minimum, float maximum);

// What one value change of the tempo slider does, worked out without the
// widgets. The controller applies it in field order: prints valueLine, ticks
// if haptic, prints thumbLine, moves the label's centre across to
// labelCentreX (keeping its y), takes time, and sets labelText.
struct SliderStep {
    std::string valueLine;  // "Slider value changed 0.131"
    std::string thumbLine;  // "thumbRect (x, y, width, height)"
    bool haptic = false;    // the value crossed into another hundredth
    float time = 0;
    std::string labelText;
    double labelCentreX = 0;
};

// `thumbInRoot` is the thumb's rectangle for `value`, already converted into
// the root view's coordinates: the label lives there.
SliderStep sliderStep(float value, float time, Rect thumbInRoot);

}  // namespace partsong
