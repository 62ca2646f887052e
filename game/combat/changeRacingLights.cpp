/*
 * Schedules one material change when the light starts: start finds the renderer and launches
 * turnGreen, which waits and then replaces the lamp's material.
 */
#include "game/combat/changeRacingLights.h"

namespace game {

void changeRacingLights::describe(engine::TypeBuilder<changeRacingLights>& type) {
    type.name("changeRacingLights")
        .field("greenMat", &changeRacingLights::greenMat)
        .field("rend", &changeRacingLights::rend)
        .method("turnGreen", &changeRacingLights::turnGreen);
}

void changeRacingLights::start() {
    rend = getComponent<engine::Renderer>();
    if (!rend) {
        throw engine::Error("changeRacingLights on \"" + gameObject().path() +
                            "\": no Renderer on the object");
    }
    startCoroutine(turnGreen());
}

engine::Task changeRacingLights::turnGreen() {
    co_await engine::wait(greenDelay);
    // The reference is read again after the wait because the renderer can disappear during those
    // seconds, in which case the coroutine simply ends.
    engine::Renderer* renderer = rend.get();
    if (renderer == nullptr) {
        co_return;
    }
    // The change is made on a copy of the list and assigned back whole. Slot 1 needs at least two
    // materials, so a list of one throws.
    std::vector<std::shared_ptr<engine::Material>> slots = renderer->materials;
    if (slots.size() <= lampSlot) {
        throw engine::Error("changeRacingLights on \"" + gameObject().path() +
                            "\": the renderer has no lamp slot (material slot 1)");
    }
    slots[lampSlot] = greenMat;
    renderer->materials = slots;
}

}  // namespace game
