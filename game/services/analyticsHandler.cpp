/*
 * Initializes the platform's analytics before sending a single design event from `start`, and
 * keeps no state of its own between scenes.
 */
#include "game/services/analyticsHandler.h"

#include "engine/sdk/platform.h"

namespace game {

void analyticsHandler::describe(engine::TypeBuilder<analyticsHandler>& type) {
    type.name("analyticsHandler");
}

void analyticsHandler::start() {
    engine::sdk::Analytics& analytics = app().require<engine::sdk::Platform>().analytics();
    analytics.initialize();
    analytics.designEvent("eventName", 50.0);
}

}  // namespace game
