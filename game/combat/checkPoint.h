#pragma once

#include "engine/core/engine.h"

namespace game {

// A route checkpoint: the player's car driving through records this object's world position and
// Euler angles as the place it is put back after a fall. The latest checkpoint passed wins.
class checkPoint : public engine::Behaviour<checkPoint> {
public:
    static void describe(engine::TypeBuilder<checkPoint>& type);

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
