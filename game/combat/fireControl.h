#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"

namespace game {

// Fire on the track: its box volume is live exactly while the flames have live particles. A car
// driving in costs the level's barrier amount; a car already at 0 or below is handed to its end
// (an enemy's retirement, the player's game over). A car acts once per entry, however many of
// its colliders (root and part volumes) are inside: it is hurt again only after all have left.
class fireControl : public engine::Behaviour<fireControl> {
public:
    static void describe(engine::TypeBuilder<fireControl>& type);

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Ref<engine::BoxCollider> BCol;
    engine::Ref<engine::ParticleSystem> pSys;

private:
    bool burning() const;
    struct Inside {
        engine::Ref<engine::GameObject> car;
        int colliders = 0;
        bool hurt = false;
    };
    // The record of a car with one more collider inside.
    Inside& enters(engine::GameObject& car);
    std::vector<Inside> inside_;
};

}  // namespace game
