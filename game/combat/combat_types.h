#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the vehicle-combat components for look-up by name.
void registerCombatTypes(engine::TypeRegistry& registry);
