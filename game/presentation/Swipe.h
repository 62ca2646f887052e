#pragma once

#include "engine/core/engine.h"

namespace game {

// Recognises an upward swipe of the mouse or the first touch: a press that moves more than 50
// pixels, mostly upward, sets SwipeUp for that one frame. Any press that moves more than 50
// pixels is then consumed, whatever its direction.
class Swipe : public engine::Behaviour<Swipe> {
public:
    static void describe(engine::TypeBuilder<Swipe>& type);

    static constexpr float swipeLength = 50.0f;

    void update() override;

    glm::vec2 SwipeDelta() const { return swipeDelta; }
    bool SwipeUp() const { return swipeUp; }

    bool swipeUp = false;
    glm::vec2 startTouch{0.0f};
    glm::vec2 swipeDelta{0.0f};
    bool isDragging = false;

private:
    void begin(const glm::vec2& position);
    void reset();
};

}  // namespace game
