#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

// A start light: 5 s of game time after it starts, its lamp (material slot 1 of the renderer on
// its object) turns to greenMat, once. Deactivated before then, it stays unlit.
class changeRacingLights : public engine::Behaviour<changeRacingLights> {
public:
    static void describe(engine::TypeBuilder<changeRacingLights>& type);

    static constexpr float greenDelay = 5.0f;
    static constexpr size_t lampSlot = 1;

    void start() override;
    engine::Task turnGreen();

    std::shared_ptr<engine::Material> greenMat;
    engine::Ref<engine::Renderer> rend;
};

}  // namespace game
