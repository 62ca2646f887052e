#pragma once

#include <glm/glm.hpp>

namespace engine {

// A press, drag or release of the pointer over an object, in screen pixels.
struct PointerEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    int pointerId = 0;
};

}  // namespace engine
