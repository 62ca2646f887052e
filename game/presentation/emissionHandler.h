#pragma once

#include "engine/core/engine.h"
#include "engine/render/Material.h"

namespace game {

// A glowing material that blinks: "_EMISSION" on after 0.8 s, off after another 0.8 s, again
// and again, on the renderer's own material instance.
class emissionHandler : public engine::Behaviour<emissionHandler> {
public:
    static void describe(engine::TypeBuilder<emissionHandler>& type);

    void start() override;
    engine::Task blink();

    std::shared_ptr<engine::Material> objMat;
};

}  // namespace game
