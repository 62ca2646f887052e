#pragma once

#include "engine/core/engine.h"
#include "engine/render/LineRenderer.h"

namespace game {

// Draws an ellipse with its line renderer, in local space: `segments` + 1 points starting at
// 20 degrees, the last on the first.
class circleDraw : public engine::Behaviour<circleDraw> {
public:
    static void describe(engine::TypeBuilder<circleDraw>& type);

    void start() override;

    int segments = 50;
    float xradius = 5.0f;
    float yradius = 5.0f;
    engine::Ref<engine::LineRenderer> line;
};

}  // namespace game
