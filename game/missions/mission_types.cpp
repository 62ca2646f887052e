/*
 * Registers the mission components with the engine's type registry, one add call for each class.
 * The calls are templates over the component classes, which is why the header of each one is
 * included above. The shared helpers of the mission code are plain functions and classes, not
 * components, and so do not appear here.
 */
#include "game/missions/mission_types.h"

#include "engine/core/types.h"
#include "game/missions/G8_FinishLine.h"
#include "game/missions/LoopRotate.h"
#include "game/missions/activeAnimPaths.h"
#include "game/missions/activeHorseAI.h"
#include "game/missions/activeObject.h"
#include "game/missions/activePlayerHorse.h"
#include "game/missions/activeStartAndFinish.h"
#include "game/missions/checkColliderForTag.h"
#include "game/missions/checkDirection.h"
#include "game/missions/countPoints.h"
#include "game/missions/destroySelf.h"
#include "game/missions/destroyedObject.h"
#include "game/missions/enemyAI.h"
#include "game/missions/fillBar.h"
#include "game/missions/hideSelf.h"
#include "game/missions/kinFalse.h"
#include "game/missions/moveTween.h"
#include "game/missions/nextEnemy.h"
#include "game/missions/playerDetect.h"
#include "game/missions/prisonEscapeChecker.h"
#include "game/missions/prisonerPatroling.h"
#include "game/missions/publicDetect.h"
#include "game/missions/punchForce.h"
#include "game/missions/raceReferee.h"
#include "game/missions/redZoneAlert.h"
#include "game/missions/resetAnimation.h"
#include "game/missions/rigControl.h"
#include "game/missions/ringBehaivor.h"
#include "game/missions/runAI.h"
#include "game/missions/tagScrript.h"
#include "game/missions/targetHandler.h"
#include "game/missions/threatBarHandler.h"
#include "game/missions/tweenRotateHandler.h"
#include "game/missions/waterGameOver.h"

namespace game {

// The caller owns the registry and passes it in; nothing is kept here. A new mission component
// needs both its include and its add call in this function.
void registerMissionTypes(engine::TypeRegistry& registry) {
    registry.add<destroyedObject>();
    registry.add<destroySelf>();
    registry.add<hideSelf>();
    // kinFalse looks up a destroySelf on its own object and throws without one, so a prop using it
    // needs both types.
    registry.add<kinFalse>();
    registry.add<punchForce>();
    registry.add<waterGameOver>();
    registry.add<rigControl>();
    registry.add<nextEnemy>();
    registry.add<resetAnimation>();
    registry.add<checkColliderForTag>();
    registry.add<checkDirection>();
    registry.add<ringBehaivor>();
    registry.add<moveTween>();
    registry.add<tweenRotateHandler>();
    registry.add<LoopRotate>();
    registry.add<tagScrript>();
    registry.add<countPoints>();
    // enemyAI arms itself from a threatBarHandler on the same object, so that type, added further
    // down, belongs with it.
    registry.add<enemyAI>();
    registry.add<playerDetect>();
    registry.add<publicDetect>();
    registry.add<prisonerPatroling>();
    registry.add<prisonEscapeChecker>();
    registry.add<runAI>();
    registry.add<threatBarHandler>();
    registry.add<redZoneAlert>();
    registry.add<fillBar>();
    registry.add<targetHandler>();
    registry.add<activeAnimPaths>();
    registry.add<activeObject>();
    // Unlike activeObject, this one also switches its own object off.
    registry.add<activeStartAndFinish>();
    registry.add<activeHorseAI>();
    registry.add<activePlayerHorse>();
    registry.add<G8_FinishLine>();
    registry.add<raceReferee>();
}

}  // namespace game
