#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the football and ball-play components for look-up by name.
void registerFootballTypes(engine::TypeRegistry& registry);

}  // namespace game
