#pragma once

namespace engine {

enum class EaseType {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInBack,
    easeOutBack,
    easeInOutBack,
};

// The eased fraction for progress `t` in 0..1: 0 at 0 and 1 at 1 (the "back" curves overshoot
// in between).
float ease(EaseType type, float t);

}  // namespace engine
