/*
 * Makes one instance of each device service and hands its ownership to the app; three also receive
 * the app, while DisplaySettings stands on its own.
 */
#include "engine/device/device_services.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/device/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/sdk/platform.h"

namespace engine {

void installDeviceServices(App& app) {
    app.installService(std::make_unique<sdk::Platform>(app));
    app.installService(std::make_unique<Input>(app));
    app.installService(std::make_unique<DisplaySettings>());
    app.installService(std::make_unique<AudioSystem>(app));
}

}  // namespace engine
