#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType { none, loop, pingPong };
enum class TweenKind { Move, Rotate, Scale };

// What one tween does. `target` is a position, Euler angles in degrees (interpolated as
// numbers, so -1080 turns three times) or a local scale; only the `axes` set are driven, the
// others keep the values they have when the tween starts.
struct TweenOptions {
    glm::vec3 target{0.0f};
    glm::bvec3 axes{true, true, true};
    // Seconds per leg; when `speed` (units or degrees per second) is above 0 the leg lasts the
    // distance to cover divided by it instead.
    float duration = 1.0f;
    float speed = 0.0f;
    float delay = 0.0f;
    EaseType ease = EaseType::linear;
    LoopType loop = LoopType::none;
    // Local position or rotation instead of world (scale is always local).
    bool local = false;
    // Counts real time instead of the scaled game clock.
    bool ignoreTimeScale = false;
    // When a one-way tween ends: this method is called by name on `onCompleteTarget` (the
    // tweened object when unset), on every component of it that has the method.
    std::string onComplete;
    Ref<GameObject> onCompleteTarget;
    Argument onCompleteArgument;
};

// Runs every tween of the run (an App service, stepped at the end of each frame). A tween made
// during a frame starts counting the next frame; its start values are read when its delay has
// passed. It pauses while its object is inactive and ends when the object is destroyed. A new
// tween of one kind on an object replaces the one of that kind already running there. Looping
// tweens never end by themselves, so they make no completion call.
class Tweener : public FrameSystem {
public:
    explicit Tweener(App& app);
    ~Tweener() override;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    uint64_t start(GameObject& object, TweenKind kind, const TweenOptions& options);
    void stop(const GameObject& object);
    bool isTweening(const GameObject& object) const;
    size_t count() const;

    void endOfFrame() override;

private:
    struct Tween {
        uint64_t id = 0;
        Ref<GameObject> object;
        TweenKind kind = TweenKind::Move;
        TweenOptions options;
        int64_t madeInFrame = 0;
        double waited = 0.0;
        double elapsed = 0.0;
        bool begun = false;
        bool reversed = false;
        bool ended = false;
        bool hasCompletionTarget = false;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float legDuration = 0.0f;
    };
    struct Completion {
        Ref<GameObject> tweened;
        Ref<GameObject> target;
        std::string method;
        Argument argument;
    };

    // Steps one tween by the frame's time; true when a one-way tween has just ended.
    bool advance(Tween& tween);
    bool runLegs(Tween& tween);
    void begin(Tween& tween);
    void apply(Tween& tween, float fraction);
    static glm::vec3 read(const GameObject& object, TweenKind kind, bool local);
    static void write(GameObject& object, TweenKind kind, bool local, const glm::vec3& value);
    void complete(const Completion& completion);

    App* app_;
    uint64_t nextId_ = 1;
    std::vector<Tween> tweens_;
};

namespace tween {

uint64_t moveTo(GameObject& object, const TweenOptions& options);
uint64_t rotateTo(GameObject& object, const TweenOptions& options);
uint64_t scaleTo(GameObject& object, const TweenOptions& options);
void stopTweens(GameObject& object);
bool isTweening(GameObject& object);

}  // namespace tween
}  // namespace engine
