/*
 * Counts touches of the "Finish" volume for one horse, with once as the gate: a counted touch
 * closes it and againFinsh opens it again.
 */
#include "game/missions/activeHorseAI.h"

#include "engine/physics/Collider.h"
#include "game/missions/mission_shared.h"
#include "game/play/gameControler.h"

namespace game {

void activeHorseAI::describe(engine::TypeBuilder<activeHorseAI>& type) {
    type.name("activeHorseAI")
        .field("waitTime", &activeHorseAI::waitTime)
        .field("GameControler", &activeHorseAI::GameControler)
        .field("once", &activeHorseAI::once);
}

void activeHorseAI::awake() {
    increaseHorseLap = 0;
    once = false;
    GameControler = gameControler::Instance();
    startCoroutine(startVehicle());
}

engine::Task activeHorseAI::startVehicle() {
    co_await engine::wait(waitTime);
}

void activeHorseAI::onTriggerEnter(engine::Collider& other) {
    if (!tagged(other, "Finish") || once) {
        return;
    }
    once = true;
    ++increaseHorseLap;
    const gameControler* level = GameControler.get();
    // The gate is reopened only when a level is found that is neither won nor over; otherwise once
    // stays true and later touches are not counted.
    if (level != nullptr && !level->gameWin && !level->gameOver) {
        startCoroutine(againFinsh());
    }
}

engine::Task activeHorseAI::againFinsh() {
    co_await engine::wait(rearmDelay);
    once = false;
}

}  // namespace game
