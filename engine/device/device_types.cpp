#include "engine/device/device_types.h"

namespace engine {

void registerDeviceTypes(TypeRegistry& /*types*/) {}

}  // namespace engine
