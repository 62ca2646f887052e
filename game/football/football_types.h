#pragma once

namespace engine {
class TypeRegistry;
}

// Registers the football and ball-play components for look-up by name.
void registerFootballTypes(engine::TypeRegistry& registry);
