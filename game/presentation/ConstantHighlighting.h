#pragma once

#include "engine/core/engine.h"

namespace game {

// A constant outline in `color`, switched on at once when it starts.
class ConstantHighlighting : public engine::Behaviour<ConstantHighlighting> {
public:
    static void describe(engine::TypeBuilder<ConstantHighlighting>& type);

    void start() override;

    engine::Color color{0.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
