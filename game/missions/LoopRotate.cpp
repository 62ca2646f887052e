/*
 * Starts one looping rotation tween when the object awakes, with axis and speed picked by its tag.
 */
#include "game/missions/LoopRotate.h"

#include "engine/tween/Tweener.h"

namespace game {

void LoopRotate::describe(engine::TypeBuilder<LoopRotate>& type) {
    type.name("LoopRotate");
}

void LoopRotate::awake() {
    const bool vertical =
        gameObject().compareTag("bombPlant") || gameObject().compareTag("heliCam");
    engine::TweenOptions options;
    options.axes = vertical ? glm::bvec3(false, true, false) : glm::bvec3(false, false, true);
    // turns is in degrees: -1080 is three whole turns, which take 108 s at 10 degrees a second and
    // 24 s at 45.
    options.target = vertical ? glm::vec3(0.0f, turns, 0.0f) : glm::vec3(0.0f, 0.0f, turns);
    options.speed = vertical ? verticalSpeed : rollSpeed;
    options.loop = engine::LoopType::loop;
    engine::tween::rotateTo(gameObject(), options);
}

}  // namespace game
