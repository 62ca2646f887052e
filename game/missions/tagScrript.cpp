/*
 * Runs a single grow-and-shrink of the tags through the tweener. update waits for its conditions
 * and starts the growth, and each finished tween calls hidetags by name. The shared flag
 * firsttimetag is the latch that stops update from starting over.
 */
#include "game/missions/tagScrript.h"

#include <string>

#include "engine/tween/Tweener.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void tagScrript::describe(engine::TypeBuilder<tagScrript>& type) {
    type.name("tagScrript").method("hidetags", &tagScrript::hidetags);
}

void tagScrript::update() {
    GameManager& state = GameManager::Instance();
    if (!state.firsttimetag || !state.showtag ||
        gameConstants::store().getInt(gameConstants::currentLevel) != 1) {
        return;
    }
    scaleTags(1.0f, 0.5f, true);
    state.firsttimetag = false;
}

void tagScrript::hidetags() {
    // No callback on the way down, or the shrinking would call hidetags again without end.
    scaleTags(0.0f, 4.0f, false);
}

void tagScrript::scaleTags(float size, float delay, bool callBack) {
    for (int index = 1; index <= tagCount; ++index) {
        const std::string name = "tag" + std::to_string(index);
        engine::GameObject* tag = scene().find(name);
        if (tag == nullptr) {
            once_.error(*this, "no active object \"" + name + "\" in the scene");
            // A missing tag is reported and skipped; the others still scale.
            continue;
        }
        engine::TweenOptions options;
        options.target = glm::vec3(size);
        options.duration = 1.0f;
        options.delay = delay;
        if (callBack) {
            options.onComplete = "hidetags";
            options.onCompleteTarget = gameObject();
        }
        engine::tween::scaleTo(*tag, options);
    }
}

}  // namespace game
