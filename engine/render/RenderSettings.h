#pragma once

#include "engine/core/color.h"

namespace engine {

// Scene-wide look: distance fog. An App service.
struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
};

}  // namespace engine
