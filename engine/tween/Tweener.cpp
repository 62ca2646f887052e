/*
 * Moves, turns and scales objects over time, with one step per frame in endOfFrame. Starting and
 * stopping only append or flag entries in a shared list. The end-of-frame walk takes each entry
 * through its delay, its start values and its legs, and writes the eased value to the object.
 * Ended entries are erased after the walk, and completion calls come last. Entries flagged during
 * a frame stay listed until then, so queries have to skip them. The free functions at the bottom
 * forward to the App's Tweener service.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

namespace engine {
namespace {

// Sums of frame steps land a hair off whole durations; a leg this close to its end has ended.
constexpr double legTolerance = 1e-6;

}  // namespace

// The App must outlive this object, since the destructor still uses the pointer to unregister.
Tweener::Tweener(App& app) : app_(&app) {
    app.addSystem(*this);
}

Tweener::~Tweener() {
    app_->removeSystem(*this);
}

// A running tween of the same kind on the object is only flagged as ended, which drops it without
// a completion call and leaves it at its last written value. Ids count up from 1.
uint64_t Tweener::start(GameObject& object, TweenKind kind, const TweenOptions& options) {
    for (Tween& running : tweens_) {
        if (running.kind == kind && running.object == &object) {
            running.ended = true;
        }
    }
    Tween tween;
    tween.id = nextId_++;
    tween.object = object;
    tween.kind = kind;
    tween.options = options;
    tween.madeInFrame = app_->time().frameCount;
    // Remembered here because the target may be destroyed before the tween ends. An empty
    // reference then means the target is gone, not that it was unset, so the call is dropped
    // instead of going to the tweened object.
    tween.hasCompletionTarget = static_cast<bool>(options.onCompleteTarget);
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

void Tweener::stop(const GameObject& object) {
    for (Tween& tween : tweens_) {
        if (tween.object == &object) {
            tween.ended = true;
        }
    }
}

bool Tweener::isTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& tween) { return !tween.ended && tween.object == &object; });
}

size_t Tweener::count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(),
                      [](const Tween& tween) { return !tween.ended && tween.object; }));
}

void Tweener::endOfFrame() {
    std::vector<Completion> completions;
    for (Tween& tween : tweens_) {
        if (advance(tween) && !tween.options.onComplete.empty()) {
            GameObject* target = tween.hasCompletionTarget ? tween.options.onCompleteTarget.get()
                                                           : tween.object.get();
            // Copied out because the tween itself is erased before the call is made.
            completions.push_back({tween.object, Ref<GameObject>(target), tween.options.onComplete,
                                   tween.options.onCompleteArgument});
        }
    }
    std::erase_if(tweens_, [](const Tween& tween) { return tween.ended || !tween.object; });
    // After the walk, so completion calls may start or stop tweens freely.
    for (const Completion& completion : completions) {
        complete(completion);
    }
}

bool Tweener::advance(Tween& tween) {
    GameObject* object = tween.object.get();
    const Time& time = app_->time();
    // Returning before any time is added is what pauses a tween: `waited` and `elapsed` both stand
    // still.
    if (tween.ended || object == nullptr || tween.madeInFrame == time.frameCount ||
        !object->activeInHierarchy()) {
        return false;
    }
    double step = tween.options.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (!tween.begun) {
        tween.waited += step;
        if (tween.waited + legTolerance < tween.options.delay) {
            return false;
        }
        // Time past the delay counts towards the first leg: with a delay of 0.5 and `waited` at
        // 0.52, the leg starts 0.02 in. The floor at 0 covers a wait that the tolerance accepted
        // just short of the delay.
        step = std::max(tween.waited - tween.options.delay, 0.0);
        begin(tween);
    }
    tween.elapsed += step;
    return runLegs(tween);
}

// Uses up whole legs, then places the object within the current one. With ping-pong legs of 1
// second and `elapsed` at 2.3, two passes flip `reversed` twice and leave 0.3, so a long frame
// does not shift the rhythm.
bool Tweener::runLegs(Tween& tween) {
    while (tween.elapsed + legTolerance >= tween.legDuration) {
        if (tween.options.loop == LoopType::none) {
            apply(tween, 1.0f);
            tween.ended = true;
            return true;
        }
        // Must come before the subtraction below: taking off a length of zero would leave
        // `elapsed` unchanged and the loop would not end.
        if (tween.legDuration <= 0.0f) {
            // A looping leg of no length: it sits at its end.
            tween.elapsed = 0.0;
            apply(tween, 1.0f);
            return false;
        }
        tween.elapsed = std::max(tween.elapsed - tween.legDuration, 0.0);
        if (tween.options.loop == LoopType::pingPong) {
            tween.reversed = !tween.reversed;
        }
    }
    apply(tween, static_cast<float>(tween.elapsed / tween.legDuration));
    return false;
}

void Tweener::begin(Tween& tween) {
    tween.begun = true;
    const TweenOptions& options = tween.options;
    tween.from = read(*tween.object, tween.kind, options.local);
    tween.to = tween.from;
    for (int axis = 0; axis < 3; ++axis) {
        if (options.axes[axis]) {
            tween.to[axis] = options.target[axis];
        }
    }
    // Axes that are not driven are equal at both ends and add no distance. Going from (0, 0, 0) to
    // (3, 4, 0) at speed 10 takes 5 / 10 = 0.5 seconds.
    tween.legDuration = options.speed > 0.0f ? glm::distance(tween.from, tween.to) / options.speed
                                             : options.duration;
}

// A reversed leg swaps the ends and runs the curve from its start again, so an ease-in leaves both
// ends slowly. From 0 to 8 with easeInQuad, a quarter into the way back gives 8 - 8 * 0.0625 =
// 7.5.
void Tweener::apply(Tween& tween, float fraction) {
    const glm::vec3& start = tween.reversed ? tween.to : tween.from;
    const glm::vec3& end = tween.reversed ? tween.from : tween.to;
    const float eased = ease(tween.options.ease, fraction);
    // All three axes are written, so changes other code makes to an undriven axis during the tween
    // are overwritten.
    write(*tween.object, tween.kind, tween.options.local, start + (end - start) * eased);
}

glm::vec3 Tweener::read(const GameObject& object, TweenKind kind, bool local) {
    const Transform& transform = object.transform();
    switch (kind) {
        case TweenKind::Move:
            return local ? transform.localPosition() : transform.position();
        case TweenKind::Rotate:
            return local ? transform.localEulerAngles() : transform.eulerAngles();
        case TweenKind::Scale:
            return transform.localScale();
    }
    return glm::vec3(0.0f);
}

void Tweener::write(GameObject& object, TweenKind kind, bool local, const glm::vec3& value) {
    Transform& transform = object.transform();
    switch (kind) {
        case TweenKind::Move:
            local ? transform.setLocalPosition(value) : transform.setPosition(value);
            return;
        case TweenKind::Rotate:
            local ? transform.setLocalEulerAngles(value) : transform.setEulerAngles(value);
            return;
        case TweenKind::Scale:
            transform.setLocalScale(value);
            return;
    }
}

// The references are checked again here because an earlier completion call in the same frame may
// have destroyed either object. A missing target is skipped silently, while a target on which
// nothing took the message is logged.
void Tweener::complete(const Completion& completion) {
    GameObject* target = completion.target.get();
    if (target == nullptr) {
        return;
    }
    if (target->sendMessage(completion.method, completion.argument) == 0) {
        const std::string tweened = completion.tweened ? completion.tweened->path() : "(gone)";
        app_->log().error("Tween on " + tweened + ": no component of " + target->path() +
                          " has the completion method \"" + completion.method + "\"");
    }
}

namespace tween {
namespace {

Tweener& tweenerOf(GameObject& object) {
    return object.scene().app().service<Tweener>();
}

}  // namespace

uint64_t moveTo(GameObject& object, const TweenOptions& options) {
    return tweenerOf(object).start(object, TweenKind::Move, options);
}

uint64_t rotateTo(GameObject& object, const TweenOptions& options) {
    return tweenerOf(object).start(object, TweenKind::Rotate, options);
}

uint64_t scaleTo(GameObject& object, const TweenOptions& options) {
    return tweenerOf(object).start(object, TweenKind::Scale, options);
}

void stopTweens(GameObject& object) {
    // With no Tweener service there is nothing to stop, so a null result is simply ignored.
    if (Tweener* tweener = object.scene().app().findService<Tweener>()) {
        tweener->stop(object);
    }
}

bool isTweening(GameObject& object) {
    const Tweener* tweener = object.scene().app().findService<Tweener>();
    return tweener != nullptr && tweener->isTweening(object);
}

}  // namespace tween
}  // namespace engine
