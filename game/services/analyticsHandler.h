#pragma once

#include "engine/core/engine.h"

namespace game {

// Starts the analytics SDK and sends the design event "eventName" (value 50) each time a scene
// holding it starts.
class analyticsHandler : public engine::Behaviour<analyticsHandler> {
public:
    static void describe(engine::TypeBuilder<analyticsHandler>& type);

    void start() override;
};

}  // namespace game
