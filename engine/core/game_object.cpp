/*
 * Maintains the object tree and each object's components, leaving active state to the scene. Both
 * forms of addComponent meet in attach, which sets owner and sequence before the scene hears of
 * the component. Parent and child links mirror each other, so setParent changes both sides.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, uint64_t sequence)
    : scene_(&scene), name_(std::move(name)), transform_(*this), sequence_(sequence) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    scene_->setObjectActive(*this, active);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const size_t slash = path.find('/');
    // Without a slash, find gives npos and substr returns the whole path.
    const std::string_view first = path.substr(0, slash);
    for (GameObject* childObject : children_) {
        if (childObject->name_ != first) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return childObject;
        }
        // For "Body/Wheel", a child named Body is searched for "Wheel"; if that fails, the loop
        // goes on to the next sibling also named Body.
        if (GameObject* found = childObject->findChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* object = parent_; object != nullptr; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string GameObject::path() const {
    return parent_ != nullptr ? parent_->path() + "/" + name_ : name_;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    // Checked before anything changes: a cycle would make the upward walks in path, isDescendantOf
    // and keepOnLoad run for ever.
    check(newParent != this && (newParent == nullptr || !newParent->isDescendantOf(*this)),
          "an object cannot become its own descendant");
    if (newParent == parent_) {
        return;
    }
    // Read while the old parent is still linked, since the world placement depends on the chain of
    // ancestors.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = newParent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    transform_.invalidate();
    if (worldPositionStays) {
        transform_.setPositionAndRotation(worldPosition, worldRotation);
    }
    // Moving under an inactive parent (or out from under one) changes the hierarchy state.
    scene_->refreshHierarchyState(*this);
}

void GameObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    ++scene_->lookupVersion_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.owner_ = this;
    attached.sequence_ = scene_->nextSequence_++;
    components_.push_back(std::move(component));
    if (attached.type().hearsContacts) {
        ++contactListeners_;
    }
    scene_->componentAttached(attached);
    return attached;
}

Component& GameObject::addComponent(const TypeInfo& type) {
    check(static_cast<bool>(type.create), "this component type cannot be made by name");
    return attach(type.create());
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        // A type without an isInstance function matches nothing, so the result is null.
        if (type.isInstance && type.isInstance(*component)) {
            return component.get();
        }
    }
    return nullptr;
}

int GameObject::sendMessage(std::string_view method, const Argument& argument) {
    int received = 0;
    // Indexed, with the size read again each round, because a called method may add components and
    // reallocate the vector, which would invalidate iterators.
    for (size_t index = 0; index < components_.size(); ++index) {
        if (components_[index]->callMethod(method, argument)) {
            ++received;
        }
    }
    return received;
}

void GameObject::keepOnLoad() {
    GameObject* root = this;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // Only the root carries the flag, so keptOnLoad on a child does not report it.
    root->keepOnLoad_ = true;
}

}  // namespace engine
