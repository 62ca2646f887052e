#include "game/combat/fireControl.h"

#include "engine/vehicle/VehicleController.h"
#include "game/combat/carDamageControler.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/play/gameControler.h"

namespace game {

namespace {

constexpr const char* self = "fireControl";

}  // namespace

void fireControl::describe(engine::TypeBuilder<fireControl>& type) {
    type.name("fireControl").field("BCol", &fireControl::BCol).field("pSys", &fireControl::pSys);
}

void fireControl::start() {
    BCol = getComponent<engine::BoxCollider>();
    pSys = getComponent<engine::ParticleSystem>();
    if (!BCol || !pSys) {
        throw engine::Error("fireControl on \"" + gameObject().path() +
                            "\": needs a BoxCollider and a ParticleSystem on the object");
    }
    update();
}

bool fireControl::burning() const {
    return pSys && pSys->particleCount() > 0;
}

void fireControl::update() {
    if (BCol) {
        BCol->setEnabled(burning());
    }
}

void fireControl::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& part = other.gameObject();
    const bool player = part.compareTag("Player");
    if (!burning() || (!player && !part.compareTag("Enemy"))) {
        return;
    }
    carHealth* health = healthOf(part);
    if (health == nullptr) {
        return;
    }
    if (player && !health->alive()) {
        // A dead car in the fire loses the level, as it does at a barrier.
        log().debug("playerGameover");
    }
    engine::VehicleController* car = controllerOf(part);
    hurtByHazard(self, *health, player, car != nullptr ? &car->gameObject() : nullptr);
}

}  // namespace game
