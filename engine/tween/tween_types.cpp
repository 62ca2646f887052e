#include "engine/tween/tween_types.h"

namespace engine {

void registerTweenTypes(TypeRegistry& /*types*/) {}

}  // namespace engine
