#pragma once

namespace engine {

class TypeRegistry;

// Registers NavMeshSurface and NavMeshAgent for scene files.
void registerNavTypes(TypeRegistry& types);

}  // namespace engine
