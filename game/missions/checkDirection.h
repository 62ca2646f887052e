#pragma once

#include "engine/core/engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// On the player's vehicle: remembers the last route point (a trigger tagged "point") it drove
// through and shows wrongWayText while it heads more than 90 degrees away from that point's
// forward direction.
class checkDirection : public engine::Behaviour<checkDirection> {
public:
    static void describe(engine::TypeBuilder<checkDirection>& type);

    static constexpr float wrongWayAngle = 90.0f;

    void onTriggerEnter(engine::Collider& other) override;
    void update() override;

    engine::Ref<engine::GameObject> lastCheckPoint;
    engine::Ref<engine::GameObject> wrongWayText;
};

}  // namespace game
