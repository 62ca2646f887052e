#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A node of the scene: name, tag, active flag, transform, parent and children, components.
// Made and destroyed only through its Scene.
class GameObject : public Trackable {
public:
    GameObject(Scene& scene, std::string name, uint64_t sequence);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active in the hierarchy: it and every ancestor are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    // A descendant by slash-separated path of child names ("Body/Wheel"), or null.
    GameObject* findChild(std::string_view path) const;
    // worldPositionStays keeps the world placement; otherwise the local placement is kept.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isDescendantOf(const GameObject& ancestor) const;
    // Slash-separated names from the root, for messages.
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    Component* getComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Carries a component (enabled or not) that declares a trigger or collision hook.
    bool hearsContacts() const { return contactListeners_ > 0; }

    // Calls the named method on every component of this object whose type has it.
    // Returns how many received it.
    int sendMessage(std::string_view method, const Argument& argument = {});

    // Keeps this object's root across scene loads.
    void keepOnLoad();
    bool keptOnLoad() const { return keepOnLoad_; }
    bool destroyQueued() const { return destroyQueued_; }

    Scene& scene() const { return *scene_; }
    uint64_t sequence() const { return sequence_; }

private:
    friend class Scene;

    Component& attach(std::unique_ptr<Component> component);

    // What ending and freeing the object reads comes first, up to the transform's listeners,
    // so that a teardown of more objects than the caches hold fetches three of its lines.
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool keepOnLoad_ = false;
    bool destroyQueued_ = false;
    bool buried_ = false;  // ended, waiting to leave the scene's list
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    int contactListeners_ = 0;
    uint64_t sequence_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Behaviour<T>");
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> matches;
    for (const auto& component : components_) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            matches.push_back(match);
        }
    }
    return matches;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    if (T* own = getComponent<T>()) {
        return own;
    }
    for (const GameObject* childObject : children_) {
        if (T* found = childObject->getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> matches;
    if (!includeInactive && !activeInHierarchy_) {
        return matches;
    }
    for (T* own : getComponents<T>()) {
        matches.push_back(own);
    }
    for (const GameObject* childObject : children_) {
        for (T* found : childObject->getComponentsInChildren<T>(includeInactive)) {
            matches.push_back(found);
        }
    }
    return matches;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* object = this; object != nullptr; object = object->parent_) {
        if (T* found = object->getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

inline Transform& Component::transform() const {
    return owner_->transform();
}
inline Scene& Component::scene() const {
    return owner_->scene();
}

}  // namespace engine
