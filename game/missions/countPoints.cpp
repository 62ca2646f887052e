/*
 * Runs a chain of collectable points whose progress is a single counter kept in GameManager, not
 * in the points. Each accepted trigger raises the counter, then uses it both to find the next
 * child to switch on and the one to take away. When the counter reaches the number of children,
 * the finish is placed and a delayed call to levelComp hands the win to the level controller. The
 * new-vehicle announcements are a separate entry point that keeps its progress in the settings
 * store.
 */
#include "game/missions/countPoints.h"

#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void countPoints::describe(engine::TypeBuilder<countPoints>& type) {
    type.name("countPoints")
        .field("once", &countPoints::once)
        .field("GameControler", &countPoints::GameControler)
        .method("levelComp", &countPoints::levelComp)
        .method("playNewHeliAnim", &countPoints::playNewHeliAnim);
}

void countPoints::onEnable() {
    once = false;
    GameControler = gameControler::Instance();
}

void countPoints::start() {
    // The other methods dereference the parent without a test, so a point placed outside a course
    // is refused here.
    if (gameObject().parent() == nullptr) {
        throw engine::Error(
            "level build: countPoints on \"" + gameObject().path() +
            "\" is not inside a course (its points are the children of one parent)");
    }
    GameControler = gameControler::Instance();
    once = false;
    if (GameControler) {
        showPointsLeft(*GameControler);
    }
}

int countPoints::pointCount() const {
    return static_cast<int>(gameObject().parent()->childCount());
}

void countPoints::showPointsLeft(gameControler& level) {
    if (level.targetText) {
        // With 5 points and a counter of 2 the text shows 3.
        level.targetText->text =
            std::to_string(pointCount() - GameManager::Instance().checkPointCounter);
    }
}

void countPoints::onTriggerEnter(engine::Collider& other) {
    gameControler* level = GameControler.get();
    GameManager& state = GameManager::Instance();
    const int points = pointCount();
    // The once flag stops a car's further colliders from counting the same point again, and the
    // counter test keeps the child index below within the course.
    if (level == nullptr || once || !tagged(other, "Player") || state.checkPointCounter >= points) {
        return;
    }
    playNamedSound(*this, "collectSound", log_);
    // Raised before anything else reads it: the text, the next point and the taken point below all
    // work from the new value.
    ++state.checkPointCounter;
    showPointsLeft(*level);
    state.hoverBoardRespawnPos = transform().position();
    engine::GameObject& course = *gameObject().parent();
    if (state.checkPointCounter < points) {
        // Children are numbered from 0, so the raised counter is already the index of the next
        // point: after the first of 5 points it is 1, which is the second child.
        course.child(static_cast<size_t>(state.checkPointCounter))->setActive(true);
    } else {
        finishCourse(*level);
    }
    // One less than the raised counter is the point just collected: counter 1 takes child 0.
    takePoint(state.checkPointCounter - 1);
    // Set only now, because finishCourse also tests once and would not start the win if it were
    // already true.
    once = true;
}

void countPoints::finishCourse(gameControler& level) {
    // A stored value from outside: the lowest int reads as no level instead of wrapping around.
    const int stored = gameConstants::store().getInt(gameConstants::currentLevel);
    // Levels are stored from 1 and the table is indexed from 0: level 3 uses entry 2, and a stored
    // 0 gives -1, which is no entry.
    const int index = stored > std::numeric_limits<int>::min() ? stored - 1 : -1;
    engine::GameObject* finish = hasEntry(level.levelFinalPoints, index)
                                     ? level.levelFinalPoints[static_cast<size_t>(index)].get()
                                     : nullptr;
    if (finish == nullptr) {
        // The stored level lies beyond the finish objects: the course still wins.
        log_.error(*this, "gameControler.levelFinalPoints has no finish object for level " +
                              std::to_string(stored));
    } else {
        finish->setActive(true);
        finish->transform().setPosition(transform().position());
    }
    // A win already under way (another course, a route end) is not started twice: it would pay
    // its reward twice.
    if (level.gameOver || level.timeOver || level.gameWin || once) {
        return;
    }
    level.starttime = false;
    playNamedSound(*this, "cheerSound", log_);
    // Set now rather than after winDelay, so that code testing gameWin during the 9 s already sees
    // the level as decided.
    level.gameWin = true;
    level.hideControls();
    if (finish != nullptr && level.gamePlayer) {
        // The finish was moved to this point before it gets its new parent, so it starts from here
        // and then follows the player.
        finish->setParent(level.gamePlayer.get());
    }
    // The name must match the one registered in describe.
    invoke("levelComp", winDelay);
}

void countPoints::takePoint(int index) {
    engine::GameObject* point = gameObject().parent()->child(static_cast<size_t>(index));
    if (point == nullptr) {
        return;
    }
    // The collect effect outlives the point: it leaves the course before the point goes off.
    if (engine::GameObject* effect = point->child(0)) {
        effect->setActive(true);
        effect->setParent(nullptr);
    }
    point->setActive(false);
}

void countPoints::levelComp() {
    if (GameControler) {
        GameControler->gameWinFunc();
    }
}

void countPoints::playNewHeliAnim() {
    engine::SettingsStore& store = gameConstants::store();
    // Each key moves from 0 (never offered) to 1 (waiting) to 2 (announced). Only 0 is raised
    // here, so an announcement already made is not repeated.
    for (const char* key : {"hover2", "hover3"}) {
        if (store.getInt(key) == 0) {
            store.setInt(key, 1);
        }
    }
    announce(4, "hover2", 0);
    announce(8, "hover3", 1);
}

void countPoints::announce(int level, const char* key, int slot) {
    engine::SettingsStore& store = gameConstants::store();
    if (store.getInt(gameConstants::currentLevel) != level || store.getInt(key) != 1) {
        return;
    }
    // From here on the value is no longer 1, so later calls return at the test above.
    store.setInt(key, 2);
    gameControler* controller = GameControler.get();
    engine::Animator* animation = controller != nullptr && hasEntry(controller->popupAnim, slot)
                                      ? controller->popupAnim[static_cast<size_t>(slot)].get()
                                      : nullptr;
    if (animation == nullptr) {
        log_.error(*this, "gameControler.popupAnim has no announcement " + std::to_string(slot));
        return;
    }
    animation->setEnabled(true);
}

}  // namespace game
