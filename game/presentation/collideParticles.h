#pragma once

#include "engine/core/engine.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

// On a trigger volume: a fence leaving it switches off this object's first child (its sparks).
class collideParticles : public engine::Behaviour<collideParticles> {
public:
    static void describe(engine::TypeBuilder<collideParticles>& type);

    void start() override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Ref<engine::VehicleController> carScript;
};

}  // namespace game
