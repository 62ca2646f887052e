/*
 * Burns cars that enter while flames are visible. Every frame the box collider is switched to
 * match the particle count, and the enter and exit events keep a count of colliders per car, so
 * that one visit costs one hit. The damage itself is left to hurtByHazard.
 */
#include "game/combat/fireControl.h"

#include "engine/vehicle/VehicleController.h"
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
    // Sets the collider to match the flames straight away, without waiting for the first frame.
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

fireControl::Inside& fireControl::enters(engine::GameObject& car) {
    // Finished records are dropped here, not on exit, so a returning car gets a new one with hurt
    // cleared. Three colliders entering count 1, 2, 3; after three exits the record stands at 0
    // and goes at the next entry.
    std::erase_if(inside_, [](const Inside& entry) { return !entry.car || entry.colliders <= 0; });
    for (Inside& entry : inside_) {
        if (entry.car.get() == &car) {
            ++entry.colliders;
            return entry;
        }
    }
    inside_.push_back({&car, 1, false});
    return inside_.back();
}

void fireControl::onTriggerExit(engine::Collider& other) {
    engine::GameObject& car = carRootOf(other);
    for (Inside& entry : inside_) {
        if (entry.car.get() == &car) {
            --entry.colliders;
        }
    }
}

void fireControl::onTriggerEnter(engine::Collider& other) {
    // Counted before any test, since the exit handler counts down for every collider. An untagged
    // part leaves hurt clear, so a tagged part arriving later can still burn the car.
    Inside& entry = enters(carRootOf(other));
    const engine::GameObject& part = other.gameObject();
    const bool player = part.compareTag("Player");
    if (entry.hurt || !burning() || (!player && !part.compareTag("Enemy"))) {
        return;
    }
    carHealth* health = healthOf(part);
    gameControler* level = levelInPlay(log(), self);
    if (health == nullptr || level == nullptr) {
        return;
    }
    entry.hurt = true;
    if (player && !health->alive()) {
        // A dead car in the fire loses the level, as it does at a barrier.
        log().debug("playerGameover");
    }
    engine::VehicleController* car = controllerOf(part);
    hurtByHazard(*level, *health, player, car != nullptr ? &car->gameObject() : nullptr);
}

}  // namespace game
