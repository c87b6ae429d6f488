#pragma once

namespace partsong {

// The one animation of all button feedback.
inline constexpr double kSpringDuration = 0.2;          // seconds
inline constexpr double kSpringDampingRatio = 100.0;    // far beyond critical: no bounce
inline constexpr double kSpringInitialVelocity = 10.0;  // whole distances per second
// The press spring grows a button to this scale; the release spring brings
// it back to 1.
inline constexpr double kPressScale = 1.03;

// How far the spring has carried its change, 0 at the start and exactly 1 at
// the end, at `t` in [0, 1] of kSpringDuration (clamped outside). It never
// goes back and never overshoots. The signature is that of an easing curve's
// custom function, so an animation can use it as it is.
//
// The model: a mass on a spring with damping ratio kSpringDampingRatio,
// starting a whole distance from its rest point with kSpringInitialVelocity
// towards it. Over-damped, its distance from rest is the sum of a slow and a
// fast decaying exponential; the stiffness is chosen so that the slow one has
// fallen to a thousandth by the end of the duration, and the result is
// scaled so that the last thousandth is covered too and the animation ends
// exactly at its target. At this damping the fast mode is gone within
// microseconds: the initial velocity shapes only the very start, and what
// the eye sees is a smooth exponential approach.
double springProgress(double t);

}  // namespace partsong
