#pragma once

#include "engine/core/app.h"

namespace engine {

// Installs what the device supplies and the game requires (App::require): the platform SDKs
// (simulated), input, display and audio. Every front end calls it once, before the first scene;
// the settings store is installed apart, by whoever knows where it lives.
void installDeviceServices(App& app);

}  // namespace engine
