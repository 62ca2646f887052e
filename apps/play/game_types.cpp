/*
 * Gathers the type registrations of the engine's and the game's modules into one call, and the
 * state machine hooks into another. A new module with types of its own needs a line in
 * registerAllTypes().
 */
#include "apps/play/game_types.h"

#include "engine/anim/StateMachineHook.h"
#include "engine/anim/anim_types.h"
#include "engine/audio/audio_types.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "engine/vehicle/vehicle_types.h"
#include "game/combat/combat_types.h"
#include "game/football/football_types.h"
#include "game/menus/menu_types.h"
#include "game/missions/mission_types.h"
#include "game/missions/state_hooks.h"
#include "game/play/play_types.h"
#include "game/presentation/presentation_types.h"
#include "game/services/service_types.h"

using namespace game;

namespace play {

// Scene files are loaded against a TypeRegistry, so this has to fill it before they are. It needs
// no App, so a bare registry can be filled for checkBuild().
void registerAllTypes(engine::TypeRegistry& types) {
    engine::registerUiTypes(types);
    engine::registerAudioTypes(types);
    engine::registerPhysicsTypes(types);
    engine::registerRenderTypes(types);
    engine::registerAnimTypes(types);
    engine::registerVehicleTypes(types);
    engine::registerNavTypes(types);
    registerPlayTypes(types);
    registerCombatTypes(types);
    registerFootballTypes(types);
    registerMissionTypes(types);
    registerPresentationTypes(types);
    registerServiceTypes(types);
    registerMenuTypes(types);
}

void registerAllStateHooks(engine::App& app) {
    // The hooks go into a service of the app and not into the TypeRegistry, which is why this
    // takes an App.
    registerMissionStateHooks(app.service<engine::StateHookTypes>());
}

}  // namespace play
