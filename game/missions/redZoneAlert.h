#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

// A red zone: the level controller's warning message shows while the player's body is inside.
// The player's car enters and leaves with each of its colliders; the zone counts the body.
class redZoneAlert : public engine::Behaviour<redZoneAlert> {
public:
    static void describe(engine::TypeBuilder<redZoneAlert>& type);

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void showWarning(bool shown);

    BodiesInside inside_;
    MissionFaults faults_;
};

}  // namespace game
