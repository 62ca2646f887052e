#pragma once

#include "engine/core/engine.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// A scene's fog and ambient light: copied into the App's RenderSettings when the object wakes,
// and the defaults put back when it is destroyed (the scene unloads), so one scene's fog does
// not leak into the next.
class SceneLighting : public Behaviour<SceneLighting> {
public:
    static void describe(TypeBuilder<SceneLighting>& type) {
        type.name("SceneLighting")
            .field("fog", &SceneLighting::fog)
            .field("fogColor", &SceneLighting::fogColor)
            .field("fogDensity", &SceneLighting::fogDensity)
            .field("fogStartDistance", &SceneLighting::fogStartDistance)
            .field("fogEndDistance", &SceneLighting::fogEndDistance)
            .field("ambientLight", &SceneLighting::ambientLight);
    }

    void awake() override;
    void onDestroy() override;

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 60.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.35f, 0.35f, 0.4f, 1.0f};
};

enum class LightType { Directional, Point };

// A light source. A directional light shines along its transform's forward direction.
class Light : public Behaviour<Light> {
public:
    static void describe(TypeBuilder<Light>& type) {
        type.name("Light")
            .field("type", &Light::type_)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range);
    }

    LightType lightType() const { return type_; }

    Color color;
    float intensity = 1.0f;
    float range = 10.0f;

private:
    LightType type_ = LightType::Directional;
};

}  // namespace engine
