/*
 * Adds the eight football and ball-play component classes to the registry it is handed, keeping no
 * state of its own. A new component of this group needs its include above and its own add line in
 * the function below.
 */
#include "game/football/football_types.h"

#include "engine/core/types.h"
#include "game/football/ballControlScript.h"
#include "game/football/ballHandler.h"
#include "game/football/followBall.h"
#include "game/football/followBallPos.h"
#include "game/football/goalHandler.h"
#include "game/football/myBallScript.h"
#include "game/football/realeaseBall.h"
#include "game/football/swipeUpTutorial.h"

namespace game {

void registerFootballTypes(engine::TypeRegistry& registry) {
    registry.add<ballHandler>();
    registry.add<goalHandler>();
    registry.add<followBall>();
    registry.add<followBallPos>();
    registry.add<myBallScript>();
    registry.add<ballControlScript>();
    registry.add<swipeUpTutorial>();
    registry.add<realeaseBall>();
}

}  // namespace game
