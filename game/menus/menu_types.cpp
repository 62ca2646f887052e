/*
 * Adds the nine menu and selection classes to the registry passed in; a new screen class needs its
 * own include and add call here before it can be looked up by name.
 */
#include "game/menus/menu_types.h"

#include "game/menus/RewardedVideo.h"
#include "game/menus/bumperKickMode.h"
#include "game/menus/gunSelection.h"
#include "game/menus/levelHandler.h"
#include "game/menus/menuHandler.h"
#include "game/menus/modeHandler.h"
#include "game/menus/rewardedVideoFunc.h"
#include "game/menus/shirtSelection.h"
#include "game/menus/vehicleSelection.h"

namespace game {

void registerMenuTypes(engine::TypeRegistry& types) {
    types.add<menuHandler>();
    types.add<modeHandler>();
    types.add<bumperKickMode>();
    types.add<levelHandler>();
    types.add<vehicleSelection>();
    types.add<shirtSelection>();
    types.add<gunSelection>();
    types.add<RewardedVideo>();
    types.add<rewardedVideoFunc>();
}

}  // namespace game
