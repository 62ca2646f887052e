#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace game {

// Presentation helpers meet missing objects (no level controller in a menu, a car that has
// gone) as a state of the game: each says so once per component and then does nothing.
class OnceLog {
public:
    void warn(const engine::Component& who, std::string_view what);

private:
    bool said_ = false;
};

// Unity-style interpolation: the fraction is clamped to 0..1; angles go the shorter way round.
float lerpClamped(float from, float to, float fraction);
float lerpAngle(float from, float to, float fraction);
glm::vec3 lerpClamped(const glm::vec3& from, const glm::vec3& to, float fraction);
engine::Color lerpClamped(const engine::Color& from, const engine::Color& to, float fraction);

}  // namespace game
