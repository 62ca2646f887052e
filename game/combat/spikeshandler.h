#pragma once

#include "engine/core/engine.h"

namespace game {

// A spike strip: a live player car that drives in dies and stops on the spot (the level is lost
// unless it was already won); a live enemy inside is retired and stopped dead.
class spikeshandler : public engine::Behaviour<spikeshandler> {
public:
    static void describe(engine::TypeBuilder<spikeshandler>& type);

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    void stopPlayerCar(engine::GameObject& playerCar);
    void stopAICar(engine::GameObject& AICar);
};

}  // namespace game
