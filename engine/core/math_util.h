#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/check.h"

namespace engine {

// Rounds to the nearest integer; a value exactly halfway goes to the even neighbour
// (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), whatever the floating-point rounding mode. The value must be
// finite and within the range of int.
inline int roundHalfEven(double value) {
    check(std::isfinite(value) && value >= std::numeric_limits<int>::min() &&
              value <= std::numeric_limits<int>::max(),
          "roundHalfEven: value outside the range of int");
    const double lower = std::floor(value);
    const double fraction = value - lower;
    const bool lowerIsOdd = std::fmod(lower, 2.0) != 0.0;
    const bool up = fraction > 0.5 || (fraction == 0.5 && lowerIsOdd);
    return static_cast<int>(up ? lower + 1.0 : lower);
}

// The unsigned angle in degrees (0..180) between two directions of any length. A zero-length
// direction has no angle with anything: the result is 0.
inline float angleBetween(const glm::vec3& from, const glm::vec3& to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

}  // namespace engine
