/*
 * Provides the interpolation helpers and the one-time warning that components share. The
 * interpolations clamp their fraction to 0..1, so a rate multiplied by a long frame time lands on
 * the target instead of overshooting it.
 */
#include "game/presentation/presentation_shared.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void OnceLog::warn(const engine::Component& who, std::string_view what) {
    // Latches after the first call, so a check that fails every frame logs one line.
    if (said_) {
        return;
    }
    said_ = true;
    who.log().warning(who.type().name + " on " + who.gameObject().path() + ": " +
                      std::string(what));
}

float lerpClamped(float from, float to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

float lerpAngle(float from, float to, float fraction) {
    // fmod keeps the sign of the difference; the two corrections then bring it into -180
    // (excluded) to 180. From 10 to 350, 340 becomes -20, and fraction 1 returns -10: the result
    // is not wrapped.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) {
        delta += 360.0f;
    }
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return from + delta * std::clamp(fraction, 0.0f, 1.0f);
}

glm::vec3 lerpClamped(const glm::vec3& from, const glm::vec3& to, float fraction) {
    return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

engine::Color lerpClamped(const engine::Color& from, const engine::Color& to, float fraction) {
    return {lerpClamped(from.r, to.r, fraction), lerpClamped(from.g, to.g, fraction),
            lerpClamped(from.b, to.b, fraction), lerpClamped(from.a, to.a, fraction)};
}

}  // namespace game
