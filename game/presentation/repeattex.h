#pragma once

#include "engine/core/engine.h"
#include "engine/render/Renderer.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// A scrolling texture: every frame the main texture of the renderer's own material is offset
// to (0, game clock x scrollSpeed); the offset grows with the clock, it is not wrapped.
class repeattex : public engine::Behaviour<repeattex> {
public:
    static void describe(engine::TypeBuilder<repeattex>& type);

    void start() override;
    void update() override;

    float scrollSpeed = 0.0f;
    float offset = 0.0f;
    engine::Ref<engine::Renderer> rend;

private:
    OnceLog noRenderer_;
};

}  // namespace game
