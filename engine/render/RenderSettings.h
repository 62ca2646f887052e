#pragma once

#include "engine/core/color.h"

namespace engine {

// Scene-wide look: linear distance fog and the ambient light. An App service; a scene sets it
// through its SceneLighting component.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 60.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.35f, 0.35f, 0.4f, 1.0f};
};

}  // namespace engine
