#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class App;

// Keys the game or the runner uses; Escape is the device's back key.
enum class KeyCode {
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    P,
    R,
    S,
    W,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const Touch&) const = default;
};

// The input devices as the game reads them (an App service), fed by the runner, the desktop
// app or tests. Input given between frames, or during one, belongs to the next frame: its
// "down" and "up" edges read true for that one frame. Touches given for a frame age after it:
// ended and cancelled ones vanish, the others become stationary. Axes, the pointer position
// and the accelerometer hold their last value; the pointer's movement counts for one frame.
class Input {
public:
    static constexpr bool installedByTheFrontEnd = true;
    static constexpr int pointerButtons = 3;

    explicit Input(App& app) : app_(&app) {}

    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    bool key(KeyCode key) const;
    bool keyDown(KeyCode key) const;
    bool keyUp(KeyCode key) const;

    // Button 0 is the primary (the first mouse button).
    void setPointerButton(int button, bool held);
    bool pointerButton(int button) const;
    bool pointerButtonDown(int button) const;
    bool pointerButtonUp(int button) const;
    void setPointerPosition(const glm::vec2& position) { pointerPosition_ = position; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    // Moves the pointer and counts the movement into the next frame's pointer axes.
    void movePointer(const glm::vec2& position);
    // The pointer's movement during this frame, in pixels.
    glm::vec2 pointerMovement() const;
    // The primary pointer: the first mouse button or the first touch.
    bool primaryPointerHeld() const;

    void setTouches(std::vector<Touch> touches);
    // Helpers that edit the touches of the next frame.
    void beginTouch(int id, const glm::vec2& position);
    void moveTouch(int id, const glm::vec2& position);
    void endTouch(int id);
    std::vector<Touch> touches() const;
    int touchCount() const { return static_cast<int>(touches().size()); }
    // The touch at `index`; an Error when there is none.
    Touch touch(int index) const;

    // Named axes that read the pointer's movement of the frame (pixels times
    // `pointerAxisSensitivity`): "Mouse X" and "Camera X" across, "Mouse Y" and "Camera Y" up.
    static constexpr float pointerAxisSensitivity = 0.1f;

    void setAxis(const std::string& name, float value) { axes_[name] = value; }
    // The value set (0 for an axis never set), plus this frame's movement for a pointer axis.
    float axis(std::string_view name) const;

    void setAcceleration(const glm::vec3& acceleration) { acceleration_ = acceleration; }
    glm::vec3 acceleration() const { return acceleration_; }

private:
    // The last press and release frames of one key or button, and which came last.
    struct Edges {
        int64_t down = -1;
        int64_t up = -1;
        bool pressed = false;

        bool held(int64_t frame) const;
        void press(int64_t frame);
        void release(int64_t frame);
    };

    int64_t frame() const;
    int64_t nextFrame() const { return frame() + 1; }
    const Edges* keyEdges(KeyCode key) const;
    const Edges& buttonEdges(int button) const;
    std::vector<Touch>& touchesForNextFrame();
    // The touches held, as they stand a frame later.
    std::vector<Touch> aged() const;

    App* app_;
    std::map<KeyCode, Edges> keys_;
    Edges buttons_[pointerButtons];
    glm::vec2 pointerPosition_{0.0f};
    glm::vec2 pointerMovement_{0.0f};
    int64_t pointerMovementFrame_ = -1;
    std::vector<Touch> touches_;
    int64_t touchesFrame_ = 0;
    std::map<std::string, float, std::less<>> axes_;
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
};

}  // namespace engine
