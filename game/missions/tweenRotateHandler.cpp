/*
 * Starts one endless rotation tween when the object is created and then leaves the motion to the
 * tweener. Later changes to the fields do not reach the running tween.
 */
#include "game/missions/tweenRotateHandler.h"

#include "engine/tween/Tweener.h"

namespace game {

void tweenRotateHandler::describe(engine::TypeBuilder<tweenRotateHandler>& type) {
    type.name("tweenRotateHandler")
        .field("objectAxis", &tweenRotateHandler::objectAxis)
        .field("objectRotType", &tweenRotateHandler::objectRotType)
        .field("rotationValues", &tweenRotateHandler::rotationValues)
        .field("timeValue", &tweenRotateHandler::timeValue)
        .field("delayValue", &tweenRotateHandler::delayValue);
}

void tweenRotateHandler::awake() {
    const int axis = static_cast<int>(objectAxis);
    // The axis number indexes a three-part mask below, so a value outside 0 to 2 must stop here.
    if (objectRotType == rotateType::linear || axis < 0 || axis > 2) {
        return;
    }
    engine::TweenOptions options;
    options.axes = glm::bvec3(false);
    // With axis y and rotationValues (10, 90, 0), only the 90 is used.
    options.axes[axis] = true;
    options.target = rotationValues;
    options.duration = timeValue;
    options.delay = delayValue;
    options.local = true;
    options.loop =
        objectRotType == rotateType::pingpong ? engine::LoopType::pingPong : engine::LoopType::loop;
    engine::tween::rotateTo(gameObject(), options);
}

}  // namespace game
