#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/frame_probe.h"
#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/types.h"

namespace engine {

// Engine parts that run inside the frame without being components (physics, for example).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // After the components' fixedUpdate, once per physics step.
    virtual void fixedStep(float /*deltaTime*/) {}
    // After lateUpdate, before deferred destruction.
    virtual void endOfFrame() {}
    // In place of a whole frame while the platform holds the app (see App::setHeldByPlatform).
    virtual void heldFrame() {}
    // A whole scene is being ended at once (a load, the end of the run): per-object work may be
    // put off and done in bulk when it ends. Always paired; no frame runs in between.
    virtual void teardownBegins() {}
    virtual void teardownEnds() {}
};

// A service a front end installs (it declares `static constexpr bool installedByTheFrontEnd`):
// found with App::require, never made on demand by App::service.
template <class T>
concept InstalledByTheFrontEnd = requires {
    T::installedByTheFrontEnd;
};

struct AppOptions {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

// Everything that lives for the whole run: log, random source, clock, the live scene, the
// scene list, the type registry, the main-loop queue and the services that survive scene
// loads (settings store, game state, ads, ...). Class-level Instance accessors read the current
// App; tests make a fresh one each, so nothing leaks from one test into the next.
class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The App of the run. A broken contract (check failure) when there is none.
    static App& current();
    static bool hasCurrent();

    Log& log() { return log_; }
    Random& random() { return random_; }
    Time& time() { return time_; }
    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return scenes_; }
    TypeRegistry& types() { return types_; }
    MainQueue& mainQueue() { return mainQueue_; }

    // The service of type T, made on first use (from App& when T takes one, else by default).
    // For state a module owns (the physics world, the tweener, instance slots): whoever asks
    // first makes it, and a default one is right.
    template <class T>
    T& service();
    // The installed service of type T; a broken contract naming the type when there is none.
    // For services a front end must install (the settings store, the platform SDKs, the device's
    // input, display and audio): a default one would hide a front end that forgot it.
    template <class T>
    T& require();
    template <class T>
    T* findService() const;
    // Installs (or replaces) the service of type T.
    template <class T>
    T& installService(std::unique_ptr<T> service);

    // For the counters of long runs: services installed, frame systems added.
    size_t serviceCount() const { return services_.size(); }
    size_t systemCount() const { return systems_.size(); }

    void addSystem(FrameSystem& system) { systems_.push_back(&system); }
    void removeSystem(FrameSystem& system) { std::erase(systems_, &system); }
    // The scene tells the systems that a whole-scene teardown begins and ends.
    void teardownBegins();
    void teardownEnds();

    // One frame of `unscaledDeltaTime` seconds of device time.
    void tick(float unscaledDeltaTime);
    void runFrames(int count, float frameStep = 1.0f / 60.0f);
    // Runs whole frames until `seconds` of device time have passed.
    void runFor(float seconds, float frameStep = 1.0f / 60.0f);
    bool inFrame() const { return inFrame_; }
    // The platform holds the app, as a device does under a full-screen ad: a frame then only
    // delivers what was posted and lets the systems' `heldFrame` run. The scene, game time,
    // physics and tweens stand still, so nothing plays unseen under the ad.
    void setHeldByPlatform(bool held) { heldByPlatform_ = held; }
    bool heldByPlatform() const { return heldByPlatform_; }
    // Marks around parts of the frame go to this probe; null (the default) for none.
    void setFrameProbe(FrameProbe* probe) { probe_ = probe; }
    FrameProbe* frameProbe() const { return probe_; }
    // The game asks to end the application. Frames still run if driven; the front ends (runner,
    // desktop) stop at the end of the frame that asked and close down normally.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs `work` (a button press, a call from a script) as if inside a frame: a scene load it
    // asks for happens once it has returned, never under its feet.
    void runAsFrameWork(const std::function<void()>& work);

private:
    struct ServiceSlot {
        std::type_index type;
        const std::type_info* info;
        std::shared_ptr<void> object;
    };

    [[noreturn]] static void missingService(const std::type_info& type);
    void runFrame(float unscaledDeltaTime);
    void runHeldFrame();
    void runPhysicsSteps();
    template <class Visit>
    void forEachSystem(const Visit& visit);

    App* previous_;
    Log log_;
    Random random_;
    Time time_;
    TypeRegistry types_;
    MainQueue mainQueue_;
    std::vector<ServiceSlot> services_;
    // Types found missing since the last install (by type_info object, as asked for).
    mutable std::vector<const std::type_info*> absent_;
    std::vector<FrameSystem*> systems_;
    SceneManager scenes_;
    std::unique_ptr<Scene> scene_;
    double physicsAccumulator_ = 0.0;
    FrameProbe* probe_ = nullptr;
    bool inFrame_ = false;
    bool heldByPlatform_ = false;
    bool quitRequested_ = false;
};

template <class T>
T* App::findService() const {
    // Looked up by components every frame. A type is nearly always one type_info object: a
    // pointer test per slot first, the full test (comparing names) only when that finds none.
    const std::type_info& wanted = typeid(T);
    for (const ServiceSlot& slot : services_) {
        if (slot.info == &wanted) {
            return static_cast<T*>(slot.object.get());
        }
    }
    // A type asked for while not installed (a camera in a headless run) is asked for again
    // every frame: its absence is remembered until the next service is installed.
    for (const std::type_info* missing : absent_) {
        if (missing == &wanted) {
            return nullptr;
        }
    }
    for (const ServiceSlot& slot : services_) {
        if (slot.type == std::type_index(wanted)) {
            return static_cast<T*>(slot.object.get());
        }
    }
    absent_.push_back(&wanted);
    return nullptr;
}

template <class T>
T& App::installService(std::unique_ptr<T> service) {
    T& installed = *service;
    std::shared_ptr<void> object(std::move(service));
    absent_.clear();
    for (ServiceSlot& slot : services_) {
        if (slot.type == std::type_index(typeid(T))) {
            slot.object = std::move(object);
            return installed;
        }
    }
    services_.push_back({std::type_index(typeid(T)), &typeid(T), std::move(object)});
    return installed;
}

template <class T>
T& App::service() {
    static_assert(!InstalledByTheFrontEnd<T>, "the front end installs this service: require<T>()");
    if (T* existing = findService<T>()) {
        return *existing;
    }
    if constexpr (std::is_constructible_v<T, App&>) {
        return installService(std::make_unique<T>(*this));
    } else {
        return installService(std::make_unique<T>());
    }
}

template <class T>
T& App::require() {
    T* installed = findService<T>();
    if (installed == nullptr) {
        missingService(typeid(T));
    }
    return *installed;
}

inline Log& Component::log() const {
    return app().log();
}
inline Time& Component::time() const {
    return app().time();
}
inline Random& Component::random() const {
    return app().random();
}

}  // namespace engine
