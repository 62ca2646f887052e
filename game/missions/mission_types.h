#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the mission components for look-up by name.
void registerMissionTypes(engine::TypeRegistry& registry);
