#include "engine/device/device_services.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/sdk/platform.h"

namespace engine {

void installDeviceServices(App& app) {
    // Made here, by the front end, so that later asks find them; one already installed is kept.
    app.service<sdk::Platform>();
    app.service<Input>();
    app.service<DisplaySettings>();
    app.service<AudioSystem>();
}

}  // namespace engine
