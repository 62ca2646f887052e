#pragma once

#include "engine/core/engine.h"

namespace game {

// An editor-time marker; it has no behaviour.
class createGizmo : public engine::Behaviour<createGizmo> {
public:
    static void describe(engine::TypeBuilder<createGizmo>& type) { type.name("createGizmo"); }
};

}  // namespace game
