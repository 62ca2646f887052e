/*
 * Turns mouse and touch state into a swipeUp flag that lasts one frame. Each update() clears the
 * flag, opens or closes a drag, measures the offset from startTouch and then tests its length.
 * Mouse and touch share one drag state, and the touch position is used when both are present.
 */
#include "game/presentation/Swipe.h"

#include <cmath>

#include "engine/input/Input.h"

namespace game {

void Swipe::describe(engine::TypeBuilder<Swipe>& type) {
    type.name("Swipe")
        .field("swipeUp", &Swipe::swipeUp)
        .field("startTouch", &Swipe::startTouch)
        .field("swipeDelta", &Swipe::swipeDelta)
        .field("isDragging", &Swipe::isDragging);
}

void Swipe::begin(const glm::vec2& position) {
    isDragging = true;
    startTouch = position;
}

void Swipe::reset() {
    swipeDelta = glm::vec2(0.0f);
    startTouch = glm::vec2(0.0f);
    isDragging = false;
}

void Swipe::update() {
    const engine::Input& input = app().require<engine::Input>();
    swipeUp = false;
    if (input.pointerButtonDown(0)) {
        begin(input.pointerPosition());
    } else if (input.pointerButtonUp(0)) {
        reset();
    }
    const bool touching = input.touchCount() > 0;
    if (touching) {
        const engine::Touch first = input.touch(0);
        if (first.phase == engine::TouchPhase::Began) {
            begin(first.position);
        } else if (first.phase == engine::TouchPhase::Ended ||
                   first.phase == engine::TouchPhase::Canceled) {
            reset();
        }
    }
    // Measured afresh each frame, so a drag with neither touch nor button held gives a zero
    // offset.
    swipeDelta = glm::vec2(0.0f);
    if (isDragging) {
        if (touching) {
            swipeDelta = input.touch(0).position - startTouch;
        } else if (input.pointerButton(0)) {
            swipeDelta = input.pointerPosition() - startTouch;
        }
    }
    // An offset of (30, 45) is about 54 long and counts as up; (45, 30) is just as long but only
    // ends the drag.
    if (glm::length(swipeDelta) > swipeLength) {
        if (swipeDelta.y > 0.0f && std::abs(swipeDelta.x) <= std::abs(swipeDelta.y)) {
            swipeUp = true;
        }
        // Another swipe now needs a new begin(). This also zeroes swipeDelta, so the offset that
        // completed the swipe is not visible after update().
        reset();
    }
}

}  // namespace game
