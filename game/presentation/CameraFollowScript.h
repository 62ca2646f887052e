#pragma once

#include "engine/core/engine.h"

namespace game {

// A smooth chase camera: after all per-frame work it stands `distance` behind and `height`
// above its target, turning and rising toward the target's yaw and height at the damping rates
// (0: keeps its own yaw and height and only translates), and looks `changeAngle` above it.
class CameraFollowScript : public engine::Behaviour<CameraFollowScript> {
public:
    static void describe(engine::TypeBuilder<CameraFollowScript>& type);

    void start() override;
    void lateUpdate() override;

    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float rotationDamping = 0.0f;
    float heightDamping = 0.0f;
    float changeAngle = 0.0f;
    bool findBikeTarget = false;
    engine::Ref<engine::GameObject> bikeObject;
};

}  // namespace game
