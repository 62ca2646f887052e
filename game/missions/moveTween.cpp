/*
 * Slides an object along the axes picked by direction, either on being enabled or when the player
 * comes near. For withOut, onEnable starts the move itself; for with, it fetches the controller,
 * and update then measures the distance to the player until the trigger fires. Both paths end in
 * moveObject, which hands the work to the tween engine. A one-way move reports back through
 * manageTween, which is reached by name when the tween completes.
 */
#include "game/missions/moveTween.h"

#include "engine/tween/Tweener.h"
#include "game/play/gameControler.h"

namespace game {
namespace {

// The axes each movingType moves, or none for a value outside the enumeration.
bool axesOf(movingType direction, glm::bvec3& axes) {
    switch (direction) {
        case movingType::x:
            axes = {true, false, false};
            return true;
        case movingType::y:
            axes = {false, true, false};
            return true;
        case movingType::z:
            axes = {false, false, true};
            return true;
        case movingType::xy:
            axes = {true, true, false};
            return true;
        case movingType::xz:
            axes = {true, false, true};
            return true;
        case movingType::yz:
            axes = {false, true, true};
            return true;
        case movingType::xyz:
            axes = {true, true, true};
            return true;
    }
    // Reached when direction holds a number outside 0 to 6, which an enum class can carry after a
    // cast. axes is left untouched and moveObject then starts no tween.
    return false;
}

}  // namespace

void moveTween::describe(engine::TypeBuilder<moveTween>& type) {
    type.name("moveTween")
        .field("direction", &moveTween::direction)
        .field("pos", &moveTween::pos)
        .field("timeTaken", &moveTween::timeTaken)
        .field("delay", &moveTween::delay)
        .field("distance", &moveTween::distance)
        .field("once", &moveTween::once)
        .field("movement", &moveTween::movement)
        .field("permissionType", &moveTween::permissionType)
        .field("GameControler", &moveTween::GameControler)
        .field("newTag", &moveTween::newTag)
        .field("assignTag", &moveTween::assignTag)
        .field("rotateTires", &moveTween::rotateTires)
        .method("moveObject", &moveTween::moveObject)
        .method("manageTween", &moveTween::manageTween);
}

void moveTween::onEnable() {
    once = false;
    // Overwrites whatever distance was set to before, so the trigger radius is 10 after each
    // enabling.
    distance = approachRadius;
    if (permissionType == permission::withOut) {
        moveObject();
    } else {
        GameControler = gameControler::Instance();
    }
}

void moveTween::update() {
    if (permissionType != permission::with || once || !GameControler) {
        return;
    }
    const engine::GameObject* player = GameControler->gamePlayer.get();
    // The player must be strictly nearer than distance: at exactly 10 units nothing starts, at 9.9
    // the move does.
    if (player == nullptr ||
        glm::distance(player->transform().position(), transform().position()) >= distance) {
        return;
    }
    // Set before the move starts, so the next frame's update stops at its first test instead of
    // starting a second tween. Only onEnable clears it here.
    once = true;
    // No tag is ever given to newTag by design: an empty one leaves the child as it is.
    if (assignTag && !newTag.empty()) {
        tagFirstChild(newTag);
    }
    if (rotateTires) {
        startCoroutine(startTires());
    }
    moveObject();
}

void moveTween::moveObject() {
    engine::TweenOptions options;
    if (!axesOf(direction, options.axes)) {
        return;
    }
    options.target = pos;
    options.duration = timeTaken;
    options.delay = delay;
    options.local = true;
    if (movement == movementType::pinpong) {
        options.loop = engine::LoopType::pingPong;
    } else {
        // Set only for a one-way move, since a ping-pong loop has no end to report. The text must
        // stay the same as the method name registered in describe.
        options.onComplete = "manageTween";
    }
    engine::tween::moveTo(gameObject(), options);
}

void moveTween::manageTween() {
    if (assignTag) {
        tagFirstChild("Untagged");
    }
}

engine::Task moveTween::startTires() {
    co_await engine::wait(delay);
}

void moveTween::tagFirstChild(const std::string& tag) {
    if (engine::GameObject* child = gameObject().child(0)) {
        child->setTag(tag);
    }
}

}  // namespace game
