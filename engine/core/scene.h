#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/hook_list.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace engine {

class App;

// What a scene holds at one moment, for watching a long run for growth: the same scene loaded
// again should hold the same.
struct SceneCensus {
    size_t objects = 0;      // in the scene's list, kept ones included
    size_t keptObjects = 0;  // roots kept on load, with their subtrees
    size_t components = 0;
    size_t hooks = 0;   // entries of the update, late update and fixed update lists
    size_t queued = 0;  // starts, destructions (timed too) and end-of-frame work waiting
    size_t sequences = 0;
    size_t delayedCalls = 0;
    size_t schedulerEntries = 0;  // sequences and calls kept, ended ones included
};

// The live objects of the run: owns every GameObject, walks the per-frame hooks, runs the
// lifecycle, the scheduler and deferred destruction. One scene is live at a time; loading a
// scene replaces its objects except those kept on load.
class Scene {
public:
    explicit Scene(App& app);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    App& app() const { return *app_; }
    Scheduler& scheduler() { return scheduler_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // A new object, active, at the parent's origin (or the world's). Its components wake at
    // once, unless an activation batch is open.
    GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& recipe, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    GameObject& instantiate(const ObjectTemplate& recipe, GameObject* parent = nullptr);

    // Destruction happens at the end of the frame (after `delay` seconds of game time).
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component);

    // Objects made while `build` runs wake together once it returns, so their awake and
    // onEnable see the whole tree. If `build` throws, those objects are removed silently.
    void buildInBatch(const std::function<void()>& build);

    // Active objects only, in creation order. A name with '/' is a path from a root.
    GameObject* find(std::string_view name) const;
    GameObject* findIncludingInactive(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Changes whenever an object or a component is made or ended, so a watcher that keeps a
    // list of components (the runner's bot and transcript) looks again only then.
    std::uint64_t contentsVersion() const { return contentsVersion_; }
    // Changes whenever a look-up by tag could answer differently (an object made, ended,
    // switched on or off, or retagged), so a look-up that found nothing is repeated only then.
    std::uint64_t lookupVersion() const { return lookupVersion_; }
    SceneCensus census() const;

    // Work to run at the end of this frame, before deferred destruction.
    void atEndOfFrame(std::function<void()> action);

    // Frame phases, called by the App in this order.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runEndOfFrame();

    // Scene loading: removes every object not kept on load, at once, and names the new scene.
    void clearForLoad();
    void setIdentity(int buildIndex, std::string name);

private:
    friend class GameObject;
    friend class Component;

    struct TimedDestroy {
        Ref<GameObject> object;
        double dueAt;
    };

    void objectAttached(GameObject& object, GameObject* parent);
    void componentAttached(Component& component);
    void setObjectActive(GameObject& object, bool active);
    void refreshHierarchyState(GameObject& object);
    void setComponentEnabled(Component& component, bool enabled);
    void activateTree(GameObject& object);
    void markLive(GameObject& root, std::vector<GameObject*>& live);
    void wakeObjects(const std::vector<GameObject*>& objects);
    void queueStartsPostOrder(GameObject& object);
    void deactivateTree(GameObject& object);
    void wakeComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void joinHookLists(Component& component);
    void leaveHookLists(Component& component);
    // Ends every root (but those kept on load when keepKept) as one teardown.
    void endRoots(bool keepKept);
    void destroyNow(GameObject& object);
    void destroyTree(GameObject& object);
    void destroyComponentNow(Component& component);
    void endComponent(Component& component);
    void eraseObject(GameObject& object);
    void buryTree(GameObject& object);
    void emptyGraveyard();
    template <class At>
    static void prefetchAhead(size_t index, size_t count, const At& at);
    bool awaitingBatch(const GameObject& object) const;
    void flushDestroyQueue();

    App* app_;
    Scheduler scheduler_;
    int buildIndex_ = -1;
    std::string name_;
    uint64_t nextSequence_ = 1;
    std::uint64_t contentsVersion_ = 0;
    std::uint64_t lookupVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    HookList updates_{Hook::Update};
    HookList lateUpdates_{Hook::LateUpdate};
    HookList fixedUpdates_{Hook::FixedUpdate};
    std::vector<Component*> startQueue_;
    // Objects ended but still in objects_: they leave it together, in one pass.
    std::vector<GameObject*> graveyard_;
    std::vector<GameObject*> deadBuffer_;
    int walkingRoots_ = 0;  // while endRoots walks objects_ by index
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::function<void()>> endOfFrameActions_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchObjects_;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->buried_ || (!includeInactive && !object->activeInHierarchy())) {
            continue;
        }
        for (T* component : object->getComponents<T>()) {
            if (includeInactive || component->enabled()) {
                return component;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (object->buried_ || (!includeInactive && !object->activeInHierarchy())) {
            continue;
        }
        for (T* component : object->getComponents<T>()) {
            if (includeInactive || component->enabled()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

template <class T>
void Component::invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    scene().scheduler().invoke(
        *this, {}, [self, method] { (self->*method)(); }, delay);
}

inline App& Component::app() const {
    return owner_->scene().app();
}

}  // namespace engine
