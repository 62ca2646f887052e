#pragma once

#include "engine/core/engine.h"

namespace game {

// Kept on the roller wheels of vehicle models; it has no behaviour.
class rotRollerTyres : public engine::Behaviour<rotRollerTyres> {
public:
    static void describe(engine::TypeBuilder<rotRollerTyres>& type) { type.name("rotRollerTyres"); }
};

}  // namespace game
