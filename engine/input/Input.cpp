/*
 * Turns device events into state the game can query per frame. Key, button and movement writers
 * stamp what they record with the coming frame's number, and readers compare that stamp with the
 * app's current frame, so an edge or a movement expires by itself and no reset call is needed.
 * Keys and pointer buttons share the same press and release bookkeeping. Touches form one list
 * that is carried over, aged, when a later frame edits or reads it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/core/app.h"

namespace engine {

// A press made in frame 10 sets down to 11, so frame 10 still reads false. A release made in frame
// 15 sets up to 16, so frame 15 still reads true and 16 false. Pressed and then released within
// one frame, a key shows both edges in the next but is not held there.
bool Input::Edges::held(int64_t frame) const {
    if (down < 0 || down > frame) {
        return false;
    }
    return pressed || up > frame;
}

void Input::Edges::press(int64_t frame) {
    // A repeated press while already held is ignored, so the down edge stays on the first one.
    if (!pressed) {
        pressed = true;
        down = frame;
    }
}

void Input::Edges::release(int64_t frame) {
    if (pressed) {
        pressed = false;
        up = frame;
    }
}

int64_t Input::frame() const {
    return app_->time().frameCount;
}

void Input::pressKey(KeyCode key) {
    keys_[key].press(nextFrame());
}

void Input::releaseKey(KeyCode key) {
    keys_[key].release(nextFrame());
}

const Input::Edges* Input::keyEdges(KeyCode key) const {
    auto found = keys_.find(key);
    return found != keys_.end() ? &found->second : nullptr;
}

bool Input::key(KeyCode key) const {
    const Edges* edges = keyEdges(key);
    return edges != nullptr && edges->held(frame());
}

bool Input::keyDown(KeyCode key) const {
    const Edges* edges = keyEdges(key);
    return edges != nullptr && edges->down == frame();
}

bool Input::keyUp(KeyCode key) const {
    const Edges* edges = keyEdges(key);
    return edges != nullptr && edges->up == frame();
}

const Input::Edges& Input::buttonEdges(int button) const {
    check(button >= 0 && button < pointerButtons, "pointer button out of range");
    return buttons_[button];
}

void Input::setPointerButton(int button, bool held) {
    // Called only for its range check, before the array is indexed.
    buttonEdges(button);
    Edges& edges = buttons_[button];
    held ? edges.press(nextFrame()) : edges.release(nextFrame());
}

bool Input::pointerButton(int button) const {
    return buttonEdges(button).held(frame());
}

bool Input::pointerButtonDown(int button) const {
    return buttonEdges(button).down == frame();
}

bool Input::pointerButtonUp(int button) const {
    return buttonEdges(button).up == frame();
}

void Input::movePointer(const glm::vec2& position) {
    // The first move for a frame drops the older sum; later ones add to it, so going from x 0 to 3
    // and then 5 counts as 5.
    if (pointerMovementFrame_ != nextFrame()) {
        pointerMovement_ = glm::vec2(0.0f);
        pointerMovementFrame_ = nextFrame();
    }
    pointerMovement_ += position - pointerPosition_;
    pointerPosition_ = position;
}

glm::vec2 Input::pointerMovement() const {
    return pointerMovementFrame_ == frame() ? pointerMovement_ : glm::vec2(0.0f);
}

bool Input::primaryPointerHeld() const {
    if (pointerButton(0)) {
        return true;
    }
    const std::vector<Touch> current = touches();
    return !current.empty() && current.front().phase != TouchPhase::Ended &&
           current.front().phase != TouchPhase::Canceled;
}

void Input::setTouches(std::vector<Touch> touches) {
    touches_ = std::move(touches);
    touchesFrame_ = nextFrame();
}

std::vector<Touch>& Input::touchesForNextFrame() {
    // Aging happens once per frame, so several edits made in the same frame build on each other.
    if (touchesFrame_ != nextFrame()) {
        // The ones of an earlier frame (or of this one), aged, are where the next frame starts.
        touches_ = aged();
        touchesFrame_ = nextFrame();
    }
    return touches_;
}

std::vector<Touch> Input::aged() const {
    std::vector<Touch> kept;
    for (const Touch& touch : touches_) {
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
            kept.push_back({touch.id, touch.position, glm::vec2(0.0f), TouchPhase::Stationary});
        }
    }
    return kept;
}

std::vector<Touch> Input::touches() const {
    return frame() <= touchesFrame_ ? touches_ : aged();
}

void Input::beginTouch(int id, const glm::vec2& position) {
    std::vector<Touch>& next = touchesForNextFrame();
    // The old entry with this id goes first, so beginning it again does not list it twice.
    std::erase_if(next, [&](const Touch& touch) { return touch.id == id; });
    next.push_back({id, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::moveTouch(int id, const glm::vec2& position) {
    for (Touch& touch : touchesForNextFrame()) {
        if (touch.id == id) {
            touch.deltaPosition = position - touch.position;
            touch.position = position;
            // A touch that began this frame is still beginning, wherever it has moved to.
            if (touch.phase != TouchPhase::Began) {
                touch.phase = TouchPhase::Moved;
            }
        }
    }
}

void Input::endTouch(int id) {
    for (Touch& touch : touchesForNextFrame()) {
        if (touch.id == id) {
            touch.deltaPosition = glm::vec2(0.0f);
            // The entry stays in the list so that the Ended phase can be read; aging drops it
            // afterwards.
            touch.phase = TouchPhase::Ended;
        }
    }
}

Touch Input::touch(int index) const {
    const std::vector<Touch> current = touches();
    if (index < 0 || index >= static_cast<int>(current.size())) {
        throw Error("Input: no touch " + std::to_string(index) + " (" +
                    std::to_string(current.size()) + " touching)");
    }
    return current[static_cast<size_t>(index)];
}

// With 0.5 set on "Mouse X" and a movement of 10 pixels across, the result is 0.5 + 10 * 0.1 =
// 1.5.
float Input::axis(std::string_view name) const {
    auto found = axes_.find(name);
    float value = found != axes_.end() ? found->second : 0.0f;
    if (name == "Mouse X" || name == "Camera X") {
        value += pointerMovement().x * pointerAxisSensitivity;
    } else if (name == "Mouse Y" || name == "Camera Y") {
        value += pointerMovement().y * pointerAxisSensitivity;
    }
    return value;
}

}  // namespace engine
