#pragma once

#include "engine/core/engine.h"

namespace game {

// A camera-switch volume named "cameraChangeCollider": the player's car driving in switches from
// the level's player camera to `cam`. It never switches back by itself.
class changeCam : public engine::Behaviour<changeCam> {
public:
    static void describe(engine::TypeBuilder<changeCam>& type);

    static constexpr const char* volumeName = "cameraChangeCollider";

    void onTriggerEnter(engine::Collider& other) override;

    engine::Ref<engine::GameObject> cam;
};

}  // namespace game
