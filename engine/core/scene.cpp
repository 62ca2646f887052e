/*
 * Owns the game objects and takes their components through awake, onEnable, start, the per-frame
 * hooks, onDisable and onDestroy. A new object goes live at once, or when the outermost batch
 * ends: its tree is marked live, its components wake, then their starts are queued, and runStarts
 * puts them in the hook lists. Destruction is queued too: flushDestroyQueue runs the ending hooks
 * and moves objects to the graveyard, and emptyGraveyard frees them. Flags and queue slots are
 * updated before hooks run, because a hook may call back into the scene.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/prefetch.h"
#include "engine/core/scoped_count.h"

namespace engine {

// A teardown walks far more objects than the caches hold: each is asked for a few objects ahead,
// its own block first, then (once that has arrived) its lists, then its components, then what
// they own. Only the lines a teardown reads are asked for (the first three of an object and of
// a component): more would crowd out the ones needed.
template <class At>
void Scene::prefetchAhead(size_t index, size_t count, const At& at) {
    // The object at index 40 has its block asked for when the walk is at 8, its component list at
    // 18, its components at 26 and what they own at 33. A stage that would reach past the end is
    // skipped.
    constexpr size_t objectsAhead = 32;
    constexpr size_t listsAhead = 22;
    constexpr size_t componentsAhead = 14;
    constexpr size_t partsAhead = 7;
    if (index + objectsAhead < count) {
        prefetchBlock(at(index + objectsAhead), 3 * cacheLine);
    }
    if (index + listsAhead < count) {
        // From this stage on the object itself is read, so everything ahead of the index must
        // still be allocated. Both callers keep to that: one frees nothing during its walk, the
        // other frees in index order.
        const GameObject& object = *at(index + listsAhead);
        __builtin_prefetch(object.components_.data());
    }
    if (index + componentsAhead < count) {
        for (const auto& component : at(index + componentsAhead)->components_) {
            prefetchBlock(component.get(), 3 * cacheLine);
        }
    }
    if (index + partsAhead < count) {
        for (const auto& component : at(index + partsAhead)->components_) {
            component->prefetchParts();
        }
    }
}

Scene::Scene(App& app) : app_(&app), scheduler_(app.time()) {}

// Unlike clearForLoad, this also ends roots marked keepOnLoad_.
Scene::~Scene() {
    // Tear down like a final load: every object gets onDisable and onDestroy, children first.
    endRoots(false);
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), nextSequence_++);
    GameObject& object = *owned;
    // Moving the pointer into the list leaves the object where it is on the heap, so the reference
    // taken above stays valid.
    objects_.push_back(std::move(owned));
    objectAttached(object, parent);
    return object;
}

void Scene::objectAttached(GameObject& object, GameObject* parent) {
    ++contentsVersion_;
    ++lookupVersion_;
    if (parent != nullptr) {
        // Linked even inside a batch, so a recipe can already walk the tree it is building
        // although nothing in it is live.
        object.parent_ = parent;
        parent->children_.push_back(&object);
    }
    if (batchDepth_ > 0) {
        // Waking is put off until the outermost batch ends; buildInBatch finds the object through
        // this list.
        batchObjects_.push_back(object);
        return;
    }
    if (parent == nullptr || parent->activeInHierarchy()) {
        activateTree(object);
    }
}

GameObject& Scene::instantiate(const ObjectTemplate& recipe, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    // The placement is set after the recipe has run, so it replaces what the recipe chose, and
    // before the batch ends, so awake already sees it. Called inside another batch, this returns a
    // root that has not woken yet.
    GameObject* root = nullptr;
    buildInBatch([&] {
        root = &createObject(recipe.name(), parent);
        recipe.build(*root);
        root->transform().setPositionAndRotation(position, rotation);
    });
    return *root;
}

// Keeps whatever placement the recipe gives the root.
GameObject& Scene::instantiate(const ObjectTemplate& recipe, GameObject* parent) {
    GameObject* root = nullptr;
    buildInBatch([&] {
        root = &createObject(recipe.name(), parent);
        recipe.build(*root);
    });
    return *root;
}

// The depth test comes first, so outside a batch no list is searched.
bool Scene::awaitingBatch(const GameObject& object) const {
    return batchDepth_ > 0 &&
           std::any_of(batchObjects_.begin(), batchObjects_.end(),
                       [&](const Ref<GameObject>& made) { return made.get() == &object; });
}

void Scene::buildInBatch(const std::function<void()>& build) {
    // Nested batches share batchObjects_; this index marks where the objects of this level begin.
    const size_t firstObject = batchObjects_.size();
    ++batchDepth_;
    try {
        build();
    } catch (...) {
        --batchDepth_;
        // A failed build undoes its own level and leaves the outer ones. If the outer batch had
        // made 3 objects and this one 2, the list shrinks back to 3 and those 2 are erased.
        std::vector<Ref<GameObject>> made(batchObjects_.begin() + static_cast<long>(firstObject),
                                          batchObjects_.end());
        batchObjects_.resize(firstObject);
        // Newest first, and unlinked from the parent before burial, so a child made after its
        // parent is not buried a second time through the parent's children. This goes straight to
        // eraseObject, so no onDisable or onDestroy runs for these objects.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (GameObject* object = it->get()) {
                if (object->parent_ != nullptr) {
                    std::erase(object->parent_->children_, object);
                    object->parent_ = nullptr;
                }
                eraseObject(*object);
            }
        }
        emptyGraveyard();
        throw;
    }
    --batchDepth_;
    // An inner batch leaves its objects in the list for the outermost one to wake.
    if (batchDepth_ > 0) {
        return;
    }
    std::vector<Ref<GameObject>> made;
    // Emptied before anything wakes, because an awake may instantiate and so start a new batch
    // that fills the same list.
    made.swap(batchObjects_);
    // Every new tree is live before any of their components wakes.
    std::vector<GameObject*> roots;
    std::vector<GameObject*> live;
    for (const Ref<GameObject>& ref : made) {
        GameObject* object = ref.get();
        // Skips objects that are gone or went live with a tree marked earlier in this loop. For a
        // new root with a new child, marking the root also marks the child, which is then passed
        // over here.
        if (object == nullptr || object->activeInHierarchy()) {
            continue;
        }
        GameObject* parent = object->parent_;
        if ((parent == nullptr || parent->activeInHierarchy()) && object->activeSelf()) {
            markLive(*object, live);
            roots.push_back(object);
        }
    }
    wakeObjects(live);
    // Starts are queued after every component has had its wake, since queueing passes over
    // components that are not live.
    for (GameObject* root : roots) {
        queueStartsPostOrder(*root);
    }
}

// Expects the component to be in its owner's list already, because queueStartsPostOrder looks for
// it there. On an inactive or batched owner nothing happens now; the component wakes with the
// object.
void Scene::componentAttached(Component& component) {
    ++contentsVersion_;
    GameObject& owner = component.gameObject();
    if (owner.activeInHierarchy() && !awaitingBatch(owner)) {
        wakeComponent(component);
        queueStartsPostOrder(owner);
    }
}

void Scene::setObjectActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) {
        return;
    }
    object.activeSelf_ = active;
    refreshHierarchyState(object);
}

// Compares the state the object should have with the one recorded and acts on a difference. An
// object that is active itself but sits under an inactive parent counts as not live.
void Scene::refreshHierarchyState(GameObject& object) {
    if (awaitingBatch(object)) {
        return;
    }
    const GameObject* parent = object.parent_;
    const bool shouldBeLive =
        object.activeSelf_ && (parent == nullptr || parent->activeInHierarchy());
    if (shouldBeLive && !object.activeInHierarchy()) {
        activateTree(object);
    } else if (!shouldBeLive && object.activeInHierarchy()) {
        deactivateTree(object);
    }
}

void Scene::activateTree(GameObject& root) {
    std::vector<GameObject*> live;
    markLive(root, live);
    wakeObjects(live);
    queueStartsPostOrder(root);
}

void Scene::markLive(GameObject& root, std::vector<GameObject*>& live) {
    // Parent first. The whole tree is live before any component wakes, so awake can find it.
    std::vector<GameObject*> stack{&root};
    // A stack in place of recursion. Children are pushed in reverse so that they are popped first
    // to last, each with its whole subtree before the next sibling.
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        // Skipping an object skips its subtree as well, since its children are not pushed. The
        // last test keeps an object that is waiting for destruction from coming back to life.
        if (!object->activeSelf_ || object->activeInHierarchy_ || object->destroyQueued_) {
            continue;
        }
        const GameObject* parent = object->parent_;
        // Children are pushed after their parent went live, so this test matters for the root
        // passed in.
        if (parent != nullptr && !parent->activeInHierarchy_) {
            continue;
        }
        object->activeInHierarchy_ = true;
        ++lookupVersion_;
        live.push_back(object);
        for (auto child = object->children_.rbegin(); child != object->children_.rend(); ++child) {
            stack.push_back(*child);
        }
    }
}

void Scene::wakeObjects(const std::vector<GameObject*>& objects) {
    // Each component wakes, then is enabled; an object switched off meanwhile is skipped.
    for (GameObject* object : objects) {
        // Walks by index and reads the size again each time, because an awake may add components
        // and move the list. One that was already woken by componentAttached passes through
        // wakeComponent without a second awake or onEnable.
        for (size_t index = 0; index < object->components_.size() && object->activeInHierarchy_;
             ++index) {
            wakeComponent(*object->components_[index]);
        }
    }
}

// Children come before their parent here, the reverse of the wake order: a root with children A
// and B queues A, B, then the root.
void Scene::queueStartsPostOrder(GameObject& object) {
    if (!object.activeInHierarchy_) {
        return;
    }
    for (GameObject* child : object.children_) {
        queueStartsPostOrder(*child);
    }
    for (const auto& component : object.components_) {
        if (component->live_ && !component->started_ && !component->startQueued_) {
            component->startQueued_ = true;
            // The slot lets endComponent clear this entry without searching the queue.
            component->startSlot_ = startQueue_.size();
            startQueue_.push_back(component.get());
        }
    }
}

void Scene::deactivateTree(GameObject& object) {
    if (!object.activeInHierarchy_) {
        return;
    }
    // Mirrors activation: children before their parent, and both children and components last to
    // first.
    for (auto child = object.children_.rbegin(); child != object.children_.rend(); ++child) {
        deactivateTree(**child);
    }
    // Cleared before this object's own components are disabled, so their onDisable already sees
    // the object as inactive.
    object.activeInHierarchy_ = false;
    ++lookupVersion_;
    for (auto component = object.components_.rbegin(); component != object.components_.rend();
         ++component) {
        disableComponent(**component);
        scheduler_.stopSequences(**component);
    }
}

void Scene::wakeComponent(Component& component) {
    // The flag is set before the call, so an awake that leads back here does not run twice. A
    // disabled component on a live object still gets awake, but no onEnable.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
    }
    // Read after awake, which may have disabled the component or switched its object off.
    if (component.enabled_ && component.gameObject().activeInHierarchy_) {
        enableComponent(component);
    }
}

void Scene::enableComponent(Component& component) {
    if (component.live_ || component.destroyQueued_) {
        return;
    }
    // Set before onEnable, so a nested enable returns at the guard above.
    component.live_ = true;
    component.onEnable();
    // A component that has not started joins from runStarts instead, so its first update cannot
    // come before its start.
    if (component.started_) {
        joinHookLists(component);
    }
}

void Scene::disableComponent(Component& component) {
    if (!component.live_) {
        return;
    }
    // By the time onDisable runs the component is out of the hook lists, and a nested disable
    // finds nothing to do.
    component.live_ = false;
    leaveHookLists(component);
    component.onDisable();
}

void Scene::setComponentEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled) {
        return;
    }
    component.enabled_ = enabled;
    GameObject& owner = component.gameObject();
    // Here the flag alone is recorded; wakeComponent reads it when the object goes live.
    if (!owner.activeInHierarchy_ || awaitingBatch(owner)) {
        return;
    }
    if (enabled) {
        wakeComponent(component);
        queueStartsPostOrder(owner);
    } else {
        disableComponent(component);
    }
}

void Scene::joinHookLists(Component& component) {
    const TypeInfo& type = component.type();
    if (type.implements(Hook::Update)) {
        updates_.add(component);
    }
    if (type.implements(Hook::LateUpdate)) {
        lateUpdates_.add(component);
    }
    if (type.implements(Hook::FixedUpdate)) {
        fixedUpdates_.add(component);
    }
}

void Scene::leaveHookLists(Component& component) {
    // Joining requires started_, so an unstarted component has no place to give up.
    if (!component.started_) {
        return;
    }
    const TypeInfo& type = component.type();
    if (type.implements(Hook::Update)) {
        updates_.remove(component);
    }
    if (type.implements(Hook::LateUpdate)) {
        lateUpdates_.remove(component);
    }
    if (type.implements(Hook::FixedUpdate)) {
        fixedUpdates_.remove(component);
    }
}

void Scene::runStarts() {
    // Components queued by these starts wait for the next pass.
    const size_t count = startQueue_.size();
    for (size_t index = 0; index < count; ++index) {
        Component* component = startQueue_[index];
        // endComponent nulls the slot of a component that ended while queued.
        if (component == nullptr) {
            continue;
        }
        // The entry is given up before start runs, so a component that ends during its own start
        // does not touch the queue.
        startQueue_[index] = nullptr;
        component->startQueued_ = false;
        // A component disabled since it was queued is dropped without starting. With startQueued_
        // now false, enabling it queues it again.
        if (!component->live_ || component->started_) {
            continue;
        }
        component->started_ = true;
        component->start();
        // start may have disabled the component. If it was disabled and enabled again meanwhile,
        // it has already joined, and HookList::add ignores the repeat.
        if (component->live_) {
            joinHookLists(*component);
        }
    }
    // Entries queued during the pass move to the front, so their slots are renumbered: after a
    // pass over 5 entries, slot 5 becomes 0.
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(count));
    for (size_t index = 0; index < startQueue_.size(); ++index) {
        if (startQueue_[index] != nullptr) {
            startQueue_[index]->startSlot_ = index;
        }
    }
}

void Scene::runFixedUpdate() {
    auto call = [](Component& component) { component.fixedUpdate(); };
    FrameProbe* probe = app_->frameProbe();
    // Without a probe the walk uses the default watch, which does nothing around each group; with
    // one, Marks passes on where each type's run begins and ends.
    if (probe == nullptr) {
        fixedUpdates_.forEach(call);
        return;
    }
    struct Marks {
        FrameProbe* probe;
        void begin(const TypeInfo& type) { probe->fixedUpdatesBegin(type); }
        void end(const TypeInfo& type) { probe->fixedUpdatesEnd(type); }
    };
    fixedUpdates_.forEach(call, Marks{probe});
}

void Scene::runUpdate() {
    updates_.forEach([](Component& component) { component.update(); });
}

void Scene::runLateUpdate() {
    lateUpdates_.forEach([](Component& component) { component.lateUpdate(); });
}

void Scene::atEndOfFrame(std::function<void()> action) {
    endOfFrameActions_.push_back(std::move(action));
}

void Scene::runEndOfFrame() {
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that registers another leaves it for the next call.
    actions.swap(endOfFrameActions_);
    for (auto& action : actions) {
        action();
    }
    const double now = app_->time().time;
    for (TimedDestroy& timed : timedDestroys_) {
        // The handle reads null when the object was freed before its time. Those entries and the
        // ones handled here are both dropped by the erase below.
        if (timed.object && now >= timed.dueAt) {
            destroy(*timed.object);
            timed.object = nullptr;
        }
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& timed) { return !timed.object; });
    // Comes last so that what the actions and the due timers have queued ends in this same call.
    flushDestroyQueue();
}

void Scene::flushDestroyQueue() {
    // onDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        // Each queue is taken over before its hooks run, so further destroys land in the emptied
        // member and are handled by the next pass.
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& component : components) {
            if (component) {
                destroyComponentNow(*component);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const Ref<GameObject>& object : objects) {
            // Null when an earlier pass freed the object. One buried in this pass with its parent
            // is still allocated, and destroyNow turns it away.
            if (object) {
                destroyNow(*object);
            }
        }
        emptyGraveyard();
    }
}

void Scene::destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // The object is not marked as queued and stays fully usable until then. With time 10 and a
        // delay of 2.5 it is destroyed by the first runEndOfFrame at 12.5 or later.
        timedDestroys_.push_back({object, app_->time().time + delay});
        return;
    }
    if (object.destroyQueued_) {
        return;
    }
    // Besides stopping a second entry, the flag keeps markLive from activating the object.
    object.destroyQueued_ = true;
    destroyQueue_.push_back(object);
}

void Scene::destroy(Component& component) {
    if (component.destroyQueued_) {
        return;
    }
    // The flag also makes enableComponent refuse the component while it waits.
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(component);
}

void Scene::destroyNow(GameObject& object) {
    if (object.buried_) {
        return;  // already ended with its parent; it leaves with the graveyard
    }
    // The whole tree is disabled before any of it is destroyed, so no onDestroy runs while a
    // relative still awaits onDisable.
    deactivateTree(object);
    destroyTree(object);
    // The parent lives on, so its list must let go of the object before the memory is freed.
    if (object.parent_ != nullptr) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    }
    eraseObject(object);
}

void Scene::destroyTree(GameObject& object) {
    // Marks descendants too, so a later destroy of one of them does nothing.
    object.destroyQueued_ = true;
    for (auto child = object.children_.rbegin(); child != object.children_.rend(); ++child) {
        destroyTree(**child);
    }
    for (auto component = object.components_.rbegin(); component != object.components_.rend();
         ++component) {
        endComponent(**component);
    }
}

void Scene::endComponent(Component& component) {
    // Does nothing if deactivateTree came first; it matters when a single component is removed
    // from a live object.
    disableComponent(component);
    if (component.awoken_) {
        // Cleared before the call so that onDestroy runs once. A component that never woke gets no
        // onDestroy.
        component.awoken_ = false;
        component.onDestroy();
    }
    scheduler_.forget(component);
    if (component.startQueued_) {
        component.startQueued_ = false;
        // Nulled, not erased, so the slots stored in other components stay right, also while
        // runStarts is walking the queue.
        startQueue_[component.startSlot_] = nullptr;
    }
}

void Scene::destroyComponentNow(Component& component) {
    ++contentsVersion_;
    endComponent(component);
    // The owner and the type are read before the erase below, which deletes the component.
    GameObject& owner = component.gameObject();
    if (component.type().hearsContacts) {
        --owner.contactListeners_;
    }
    std::erase_if(owner.components_, [&](const auto& owned) { return owned.get() == &component; });
}

void Scene::eraseObject(GameObject& object) {
    // Marked now, removed from objects_ in one pass by emptyGraveyard, so that ending many
    // objects costs one pass over the list instead of one per object.
    ++contentsVersion_;
    buryTree(object);
}

// A parent with children A and B enters the graveyard as A, B, parent, and emptyGraveyard deletes
// in that order.
void Scene::buryTree(GameObject& object) {
    // Children first, so no object outlives its parent's storage.
    for (GameObject* child : object.children_) {
        buryTree(*child);
    }
    object.buried_ = true;
    ++lookupVersion_;
    graveyard_.push_back(&object);
}

void Scene::emptyGraveyard() {
    // While endRoots walks objects_ by index, the list must not shrink, so burial goes on but
    // freeing waits.
    if (graveyard_.empty() || walkingRoots_ > 0) {
        return;
    }
    // An object is buried once and stays listed until it is freed, so equal sizes mean that
    // everything is buried.
    if (graveyard_.size() == objects_.size()) {
        // Everything goes: no need to look at each object to know.
        for (std::unique_ptr<GameObject>& owned : objects_) {
            static_cast<void>(owned.release());  // deleted below, in graveyard order
        }
        objects_.clear();
    } else {
        std::erase_if(objects_, [](std::unique_ptr<GameObject>& owned) {
            if (!owned->buried_) {
                return false;
            }
            static_cast<void>(owned.release());  // deleted below, in graveyard order
            return true;
        });
    }
    // The two buffers swap roles and keep their capacity, so a large teardown allocates nothing.
    std::vector<GameObject*>& dead = deadBuffer_;
    // The buffer was cleared at the end of the last call, so graveyard_ is empty again before the
    // first delete.
    dead.swap(graveyard_);
    const auto at = [&dead](size_t index) { return dead[index]; };
    for (size_t index = 0; index < dead.size(); ++index) {
        prefetchAhead(index, dead.size(), at);
        delete dead[index];
    }
    dead.clear();
}

GameObject* Scene::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        // A name with a slash is a path. The path is resolved among inactive objects as well, and
        // the object found is tested afterwards.
        GameObject* object = findIncludingInactive(name);
        return object != nullptr && object->activeInHierarchy() ? object : nullptr;
    }
    for (const auto& candidate : objects_) {
        if (candidate->activeInHierarchy() && candidate->name() == name) {
            return candidate.get();
        }
    }
    return nullptr;
}

GameObject* Scene::findIncludingInactive(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = name.substr(0, slash);
        for (GameObject* root : rootObjects()) {
            if (root->name() == rootName) {
                // For "A/B/C" this asks a root named A for "B/C". If that root has no such child,
                // the next root of the same name is tried.
                if (GameObject* found = root->findChild(name.substr(slash + 1))) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& candidate : objects_) {
        // Buried objects stay in the list until the graveyard is emptied. Searches that ask for
        // active objects need no such test, as deactivateTree has cleared that flag.
        if (!candidate->buried_ && candidate->name() == name) {
            return candidate.get();
        }
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& candidate : objects_) {
        if (candidate->activeInHierarchy() && candidate->compareTag(tag)) {
            return candidate.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& candidate : objects_) {
        if (candidate->activeInHierarchy() && candidate->compareTag(tag)) {
            found.push_back(candidate.get());
        }
    }
    return found;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        // destroyNow clears the parent link, so without the second test a buried child would pass
        // for a root.
        if (object->parent() == nullptr && !object->buried_) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Scene::clearForLoad() {
    endRoots(true);
    // Groups can be dropped now because ended components have left the lists; those with kept
    // components remain.
    updates_.dropEmptyGroups();
    lateUpdates_.dropEmptyGroups();
    fixedUpdates_.dropEmptyGroups();
    // Removes entries for objects the teardown has just freed; a kept object that was queued still
    // gets destroyed.
    std::erase_if(destroyQueue_, [](const Ref<GameObject>& object) { return !object; });
}

namespace {

// Brackets a whole-scene teardown for the frame systems, also when a hook throws.
class TeardownBracket {
public:
    explicit TeardownBracket(App& app) : app_(&app) { app_->teardownBegins(); }
    ~TeardownBracket() { app_->teardownEnds(); }
    TeardownBracket(const TeardownBracket&) = delete;
    TeardownBracket& operator=(const TeardownBracket&) = delete;

private:
    App* app_;
};

}  // namespace

void Scene::endRoots(bool keepKept) {
    // The roots there are now, in creation order; objects made by the hooks below stay. The
    // list is compacted only once the walk is over, so indices hold while hooks run.
    const size_t count = objects_.size();
    // Room for every object there is now, so burying them does not regrow the list.
    graveyard_.reserve(graveyard_.size() + count);
    {
        const TeardownBracket bracket(*app_);
        // Holds back emptyGraveyard, even if a hook leads to it. The count must drop before the
        // call after this block, which is why the block ends there.
        const ScopedCount walk(walkingRoots_);
        const auto at = [this](size_t index) { return objects_[index].get(); };
        for (size_t index = 0; index < count; ++index) {
            prefetchAhead(index, count, at);
            // Looked up again at each step, because a hook may create objects and so move the
            // list's storage.
            GameObject& object = *objects_[index];
            // Objects with a parent are passed over: they end with their root, or stay with it
            // when it is kept.
            if (object.parent_ == nullptr && !object.buried_ && !(keepKept && object.keepOnLoad_)) {
                destroyNow(object);
            }
        }
    }
    emptyGraveyard();
}

SceneCensus Scene::census() const {
    SceneCensus census;
    census.objects = objects_.size();
    for (const auto& object : objects_) {
        const GameObject* root = object.get();
        // Whether an object survives a load is decided by its root, so a kept root with two
        // children counts as 3 kept objects.
        while (root->parent_ != nullptr) {
            root = root->parent_;
        }
        census.keptObjects += root->keepOnLoad_ ? 1 : 0;
        census.components += object->components_.size();
    }
    // Counts memberships, not components: one that has both update and lateUpdate adds 2.
    census.hooks = updates_.size() + lateUpdates_.size() + fixedUpdates_.size();
    // Counts stored entries, including start slots that have been set to null.
    census.queued = startQueue_.size() + destroyQueue_.size() + componentDestroyQueue_.size() +
                    timedDestroys_.size() + endOfFrameActions_.size();
    census.sequences = scheduler_.liveSequences();
    census.delayedCalls = scheduler_.pendingCalls();
    census.schedulerEntries = scheduler_.storedEntries();
    return census;
}

void Scene::setIdentity(int buildIndex, std::string name) {
    buildIndex_ = buildIndex;
    name_ = std::move(name);
}

}  // namespace engine
