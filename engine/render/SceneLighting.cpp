/*
 * Writes the component's fields into the shared RenderSettings once, on waking, so later field
 * changes do not reach it, and resets the whole struct on destruction.
 */
#include "engine/render/SceneLighting.h"

namespace engine {

void SceneLighting::awake() {
    RenderSettings& settings = app().service<RenderSettings>();
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogDensity = fogDensity;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
    settings.ambientLight = ambientLight;
}

void SceneLighting::onDestroy() {
    app().service<RenderSettings>() = RenderSettings{};
}

}  // namespace engine
