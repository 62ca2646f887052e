#pragma once

#include "engine/core/engine.h"

namespace game {

// A carrying platform: an object tagged "Player" that stays in its trigger volume rides on it
// as its child (keeping its world placement); leaving puts it back at the scene root.
class makeChild : public engine::Behaviour<makeChild> {
public:
    static void describe(engine::TypeBuilder<makeChild>& type);

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
