#pragma once

#include "engine/core/engine.h"

namespace game {

// Keeps its object parallel to the screen: it faces the way the main camera looks, with the
// camera's up. Car football leaves it as it is.
class BillboardBar : public engine::Behaviour<BillboardBar> {
public:
    static void describe(engine::TypeBuilder<BillboardBar>& type);

    void update() override;
};

}  // namespace game
