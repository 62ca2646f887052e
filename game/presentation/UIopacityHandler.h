#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Image.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// A blinking UI image: 1 s fully opaque, 1 s at `fadingValue`, cross-fading over half of
// `fadingTime`, for as long as its object stays active after it started.
class UIopacityHandler : public engine::Behaviour<UIopacityHandler> {
public:
    static void describe(engine::TypeBuilder<UIopacityHandler>& type);

    void start() override;
    void update() override;
    engine::Task blink();

    float fadingTime = 0.0f;
    engine::Ref<engine::Image> fadingObject;
    bool fade = false;
    float fadingValue = 0.0f;

private:
    OnceLog noImage_;
};

}  // namespace game
