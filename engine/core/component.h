#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/pointer_event.h"
#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "engine/core/types.h"

namespace engine {

class App;
class Collider;
class GameObject;
class Log;
class Random;
class Scene;
class Transform;
struct Collision;
struct Time;

// A behaviour attached to a GameObject. The scene calls its hooks in this order: awake (once,
// when its object first becomes active), onEnable, start (once, before its first frame), then
// fixedUpdate / update / lateUpdate each frame while active and enabled, the physics and pointer
// events, onDisable, and onDestroy. Per-frame hooks cost nothing for types that do not declare
// them. Derive from Behaviour<T>, not from Component directly.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    virtual const TypeInfo& type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    // Read by components every frame: defined inline beside the types they reach through
    // (game_object.h, scene.h, app.h).
    inline Transform& transform() const;
    inline Scene& scene() const;
    inline App& app() const;
    inline Log& log() const;
    inline Time& time() const;
    inline Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    // Asks for the memory of what the component owns outside its own block, a few objects
    // before a teardown walk reaches it (its own block has been asked for already).
    virtual void prefetchParts() const {}

    // Timed sequences: they end when the object is deactivated or destroyed, not when the
    // component is disabled.
    void startCoroutine(Task task);
    void stopAllCoroutines();

    // Delayed calls count game time; they are kept while the component is disabled or its object
    // inactive, and dropped when the component is destroyed.
    template <class T>
    void invoke(void (T::*method)(), float delay);
    // By name through the type registry. Returns false (and logs an error) if this component's
    // type has no such method taking no argument.
    bool invoke(std::string_view method, float delay);
    bool invokeRepeating(std::string_view method, float delay, float repeat);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method = {}) const;

    // Calls a registered method by name; false when the type has none of that name.
    bool callMethod(std::string_view method, const Argument& argument = {});

    template <class T>
    T* getComponent() const;

    uint64_t sequence() const { return sequence_; }

private:
    friend class GameObject;
    friend class HookList;
    friend class Scene;
    friend class Scheduler;

    // Where the component sits in one hook list.
    struct HookSeat {
        static constexpr uint32_t none = UINT32_MAX;
        static constexpr uint32_t pending = UINT32_MAX - 1;
        uint32_t group = none;
        uint32_t slot = 0;
    };

    void scheduleByName(std::string_view method, float delay, float repeat);

    GameObject* owner_ = nullptr;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable delivered, onDisable not yet
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool scheduled_ = false;  // it has started a sequence or a delayed call at some time
    size_t startSlot_ = 0;    // in the scene's start queue while startQueued_
    HookSeat hookSeats_[3];   // Update, LateUpdate, FixedUpdate
};

// Base of every concrete component: ties the component to its type description.
template <class T>
class Behaviour : public Component {
public:
    const TypeInfo& type() const override { return typeOf<T>(); }
};

}  // namespace engine

#include "engine/core/type_of.h"
