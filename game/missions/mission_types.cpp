#include "game/missions/mission_types.h"

#include "engine/core/types.h"
#include "game/missions/destroyedObject.h"

namespace game {

void registerMissionTypes(engine::TypeRegistry& registry) {
    registry.add<destroyedObject>();
}

}  // namespace game
