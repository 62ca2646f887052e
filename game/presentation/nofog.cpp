/*
 * Switches the shared fog setting off before rendering and restores it afterwards. The value put
 * back is the one captured by start(), not the one in force just before rendering.
 */
#include "game/presentation/nofog.h"

#include "engine/render/RenderSettings.h"

namespace game {

void nofog::describe(engine::TypeBuilder<nofog>& type) {
    type.name("nofog").field("doWeHaveFogInScene", &nofog::doWeHaveFogInScene);
}

void nofog::start() {
    doWeHaveFogInScene = app().service<engine::RenderSettings>().fog;
}

void nofog::onPreRender(engine::Camera& /*camera*/) {
    app().service<engine::RenderSettings>().fog = false;
}

void nofog::onPostRender(engine::Camera& /*camera*/) {
    app().service<engine::RenderSettings>().fog = doWeHaveFogInScene;
}

}  // namespace game
