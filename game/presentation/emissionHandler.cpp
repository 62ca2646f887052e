/*
 * Toggles a shader keyword on the object's material from an endless coroutine. start() launches
 * blink() only after a material is found, because the coroutine relies on objMat being set.
 */
#include "game/presentation/emissionHandler.h"

#include "engine/render/Renderer.h"

namespace game {

void emissionHandler::describe(engine::TypeBuilder<emissionHandler>& type) {
    type.name("emissionHandler").field("objMat", &emissionHandler::objMat);
}

void emissionHandler::start() {
    engine::Renderer* renderer = getComponent<engine::Renderer>();
    if (renderer == nullptr || renderer->materials.empty()) {
        log().warning("emissionHandler on " + gameObject().path() +
                      ": no Renderer with a material to glow");
        return;
    }
    objMat = renderer->material();
    startCoroutine(blink());
}

engine::Task emissionHandler::blink() {
    while (true) {
        // The wait comes first, so the material keeps its initial keyword state for 0.8 s; a full
        // cycle takes 1.6 s.
        co_await engine::wait(0.8f);
        objMat->enableKeyword("_EMISSION");
        co_await engine::wait(0.8f);
        objMat->disableKeyword("_EMISSION");
    }
}

}  // namespace game
