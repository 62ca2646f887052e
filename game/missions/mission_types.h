#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the mission components for look-up by name.
void registerMissionTypes(engine::TypeRegistry& registry);

}  // namespace game
