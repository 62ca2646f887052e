#pragma once

#include "engine/core/engine.h"

namespace game {

// The wreck left where an enemy car was destroyed. One second after it appears it checks the
// kill counter: after every third kill, while the level still expects more enemies, it asks the
// level controller for the next wave. After destroyTime its children's mesh colliders go, and
// 2 s later the wreck itself.
class destroyedObject : public engine::Behaviour<destroyedObject> {
public:
    static void describe(engine::TypeBuilder<destroyedObject>& type);

    static constexpr float checkDelay = 1.0f;
    static constexpr float removeDelay = 2.0f;
    static constexpr int killsPerWave = 3;

    void awake() override;

    engine::Task enable();
    engine::Task destroyObject();

    float destroyTime = 5.0f;
    bool once = false;

private:
    void checkForNextWave();
    void dropChildColliders();
};

}  // namespace game
