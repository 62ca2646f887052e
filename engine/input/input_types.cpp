#include "engine/input/input_types.h"

namespace engine {

void registerInputTypes(TypeRegistry& /*types*/) {}

}  // namespace engine
