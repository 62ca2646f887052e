#pragma once

#include "engine/core/engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// The first time the player comes in, the terrain and every road piece under `road` are tagged
// "Scene"; later entries do nothing.
class checkColliderForTag : public engine::Behaviour<checkColliderForTag> {
public:
    static void describe(engine::TypeBuilder<checkColliderForTag>& type);

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Ref<engine::GameObject> terrain;
    engine::Ref<engine::GameObject> road;
    bool once = false;
};

}  // namespace game
