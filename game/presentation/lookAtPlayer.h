#pragma once

#include "engine/core/engine.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// Keeps facing the level controller's football while the level is undecided.
class lookAtPlayer : public engine::Behaviour<lookAtPlayer> {
public:
    static void describe(engine::TypeBuilder<lookAtPlayer>& type);

    void update() override;

private:
    OnceLog noBall_;
};

}  // namespace game
