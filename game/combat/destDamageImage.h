#pragma once

#include "engine/core/engine.h"

namespace game {

// On the damage indicator: its own animation or timing calls destImage when it has been shown.
class destDamageImage : public engine::Behaviour<destDamageImage> {
public:
    static void describe(engine::TypeBuilder<destDamageImage>& type);

    // Destroys the indicator (at the end of the frame).
    void destImage();
};

}  // namespace game
