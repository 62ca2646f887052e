#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the vehicle-combat components for look-up by name.
void registerCombatTypes(engine::TypeRegistry& registry);

}  // namespace game
