#pragma once

#include "engine/core/engine.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// The minimap: turns against the player's current car (taken when it starts), so the map keeps
// the car pointing up; once the car has gone it keeps its last rotation.
class rotateMap : public engine::Behaviour<rotateMap> {
public:
    static void describe(engine::TypeBuilder<rotateMap>& type);

    void start() override;
    void update() override;

    engine::Ref<engine::GameObject> currnetCar;

private:
    OnceLog noCar_;
};

}  // namespace game
