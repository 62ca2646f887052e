#pragma once

#include <functional>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class GameObject;

// A recipe for an object tree, not a live object: Scene::instantiate makes a fresh root object
// and lets the recipe fill it (components, field values, children). Scene files and code
// builders both produce these.
class ObjectTemplate : public Asset {
public:
    using Builder = std::function<void(GameObject& root)>;

    ObjectTemplate(std::string name, Builder builder) : builder_(std::move(builder)) {
        setName(std::move(name));
    }

    void build(GameObject& root) const { builder_(root); }

private:
    Builder builder_;
};

}  // namespace engine
