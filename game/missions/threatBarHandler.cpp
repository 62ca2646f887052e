/*
 * Moves a threat value up and down between zero and a random ceiling. awake draws the ceiling and
 * may start the timed cycle, which only flips check; update reads check each frame and does the
 * moving.
 */
#include "game/missions/threatBarHandler.h"

#include "game/state/GameManager.h"

namespace game {

void threatBarHandler::describe(engine::TypeBuilder<threatBarHandler>& type) {
    type.name("threatBarHandler")
        .field("setValue", &threatBarHandler::setValue)
        .field("check", &threatBarHandler::check);
}

bool threatBarHandler::fixedKind() const {
    const engine::GameObject& self = gameObject();
    return self.compareTag("killer") || self.compareTag("run") || self.compareTag("bomber");
}

void threatBarHandler::awake() {
    check = false;
    threat = 0.0f;
    if (fixedKind()) {
        setValue = random().range(0.7f, 0.9f);
        // Fixed kinds never start the cycle, so check stays false and their threat does not fall.
        return;
    }
    setValue = setEnemyThreat();
    startCoroutine(changeCheckBool());
}

float threatBarHandler::setEnemyThreat() {
    return random().range(0.0f, GameManager::Instance().threatBarLimit);
}

void threatBarHandler::update() {
    if (check && threat > 0.0f) {
        threat -= step;
    } else if (!check && threat < setValue) {
        threat += step;
    }
}

engine::Task threatBarHandler::changeCheckBool() {
    for (;;) {
        co_await engine::wait(5.0f);
        // One draw from 0 to 9 serves both waits: 5 starts the fall, 6 ends it, and the other
        // eight change nothing.
        const int draw = random().range(0, 10);
        if (draw == 5) {
            check = true;
        }
        co_await engine::wait(5.0f);
        if (draw == 6) {
            check = false;
        }
    }
}

}  // namespace game
