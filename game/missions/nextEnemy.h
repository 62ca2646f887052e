#pragma once

#include "engine/core/engine.h"

namespace game {

// A chain: when this object (or the component) goes off, nextObject comes on.
class nextEnemy : public engine::Behaviour<nextEnemy> {
public:
    static void describe(engine::TypeBuilder<nextEnemy>& type);

    void onDisable() override;

    engine::Ref<engine::GameObject> nextObject;
};

}  // namespace game
