/*
 * Lists the combat components for the engine's type registry, with one add call for each component
 * header included above. The classes shown here give their look-up name in their own describe
 * method, so the name is kept with the class and not in this list. A new combat component needs
 * both its include and its add line here before it can be found by name through this registration.
 * Nothing is created at this point; only the types are made known.
 */
#include "game/combat/combat_types.h"

#include "engine/core/types.h"
#include "game/combat/AddNosValue.h"
#include "game/combat/BillboardBar.h"
#include "game/combat/addbikeNos.h"
#include "game/combat/barrierDamage.h"
#include "game/combat/calibrationInput.h"
#include "game/combat/carDamageControler.h"
#include "game/combat/carDamageHandler.h"
#include "game/combat/carHealth.h"
#include "game/combat/changeCam.h"
#include "game/combat/changeRacingLights.h"
#include "game/combat/checkPoint.h"
#include "game/combat/destDamageImage.h"
#include "game/combat/enemyHealthBar.h"
#include "game/combat/finalPoint.h"
#include "game/combat/fireControl.h"
#include "game/combat/indicatorFade.h"
#include "game/combat/playerHealthBar.h"
#include "game/combat/powerUpScript.h"
#include "game/combat/spikeshandler.h"
#include "game/combat/startAICar.h"

namespace game {

void registerCombatTypes(engine::TypeRegistry& registry) {
    registry.add<carHealth>();
    registry.add<carDamageControler>();
    registry.add<carDamageHandler>();
    registry.add<playerHealthBar>();
    registry.add<enemyHealthBar>();
    registry.add<BillboardBar>();
    registry.add<destDamageImage>();
    registry.add<indicatorFade>();
    registry.add<barrierDamage>();
    registry.add<fireControl>();
    registry.add<spikeshandler>();
    registry.add<powerUpScript>();
    registry.add<AddNosValue>();
    registry.add<addbikeNos>();
    registry.add<changeRacingLights>();
    registry.add<startAICar>();
    registry.add<calibrationInput>();
    registry.add<changeCam>();
    registry.add<checkPoint>();
    registry.add<finalPoint>();
}

}  // namespace game
