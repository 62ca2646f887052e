/*
 * Runs a timed sequence from awake that switches the listed objects on in list order and then its
 * own object off.
 */
#include "game/missions/activeAnimPaths.h"

namespace game {

void activeAnimPaths::describe(engine::TypeBuilder<activeAnimPaths>& type) {
    type.name("activeAnimPaths").field("paths", &activeAnimPaths::paths);
}

void activeAnimPaths::awake() {
    startCoroutine(activePaths());
}

engine::Task activeAnimPaths::activePaths() {
    // A copy: the list may change while the sequence waits.
    const std::vector<engine::Ref<engine::GameObject>> toStart = paths;
    for (const engine::Ref<engine::GameObject>& path : toStart) {
        co_await engine::wait(pathGap);
        // An empty entry still uses up its 1.3 s: with three paths the switches fall at 1.3, 2.6
        // and 3.9 s, and the object goes off at 5.4 s.
        if (path) {
            path->setActive(true);
        }
    }
    co_await engine::wait(finalWait);
    gameObject().setActive(false);
}

}  // namespace game
