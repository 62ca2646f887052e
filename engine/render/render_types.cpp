/*
 * Adds the asset and component types listed here to the registry the caller passes in. A new
 * rendering type needs its header included above and its own add line in this function.
 */
#include "engine/render/render_types.h"

#include "engine/render/Camera.h"
#include "engine/render/HighlighterController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types) {
    types.add<Material>();
    types.add<Mesh>();
    types.add<Renderer>();
    types.add<MeshFilter>();
    types.add<ParticleSystem>();
    types.add<LineRenderer>();
    types.add<Camera>();
    types.add<HighlighterController>();
    types.add<SceneLighting>();
    types.add<Light>();
}

}  // namespace engine
