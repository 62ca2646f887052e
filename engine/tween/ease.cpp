/*
 * Turns linear progress into eased progress. The in-curves are written out as formulas, and `out`
 * and `inOut` derive the other two forms by mirroring them, so a new family needs just its
 * in-curve and its cases in the switch.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The usual overshoot of the "back" curves (about 10 %).
constexpr float back = 1.70158f;

float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float quad(float t) {
    return t * t;
}
float cubic(float t) {
    return t * t * t;
}
float sine(float t) {
    return 1.0f - std::cos(t * pi * 0.5f);
}
float expo(float t) {
    // The power alone would give 2^-10, about 0.001, at 0 instead of 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
// Negative until t passes about 0.63: at 0.5 it gives about -0.088, a pull backwards before the
// advance.
float backIn(float t) {
    return t * t * ((back + 1.0f) * t - back);
}
float out(float t, float (*in)(float)) {
    return 1.0f - in(1.0f - t);
}

}  // namespace

float ease(EaseType type, float t) {
    // Pins the ends to exact values and keeps out-of-range progress away from the curves.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (type) {
        case EaseType::linear:
            return t;
        case EaseType::easeInQuad:
            return quad(t);
        case EaseType::easeOutQuad:
            return out(t, quad);
        case EaseType::easeInOutQuad:
            return inOut(t, quad);
        case EaseType::easeInCubic:
            return cubic(t);
        case EaseType::easeOutCubic:
            return out(t, cubic);
        case EaseType::easeInOutCubic:
            return inOut(t, cubic);
        case EaseType::easeInSine:
            return sine(t);
        case EaseType::easeOutSine:
            return out(t, sine);
        case EaseType::easeInOutSine:
            return inOut(t, sine);
        case EaseType::easeInExpo:
            return expo(t);
        case EaseType::easeOutExpo:
            return out(t, expo);
        case EaseType::easeInOutExpo:
            return inOut(t, expo);
        case EaseType::easeInBack:
            return backIn(t);
        case EaseType::easeOutBack:
            return out(t, backIn);
        case EaseType::easeInOutBack:
            return inOut(t, backIn);
    }
    return t;
}

}  // namespace engine
