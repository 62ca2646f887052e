/*
 * Computes what a slider reads from its stored value on demand, so limits that change later or
 * stand in swapped order still bound it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN would pass through the clamp unchanged, so it reads as the lower limit.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    return range == 0.0f ? 0.0f : (value() - minValue) / range;
}

}  // namespace engine
