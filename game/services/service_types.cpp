/*
 * Adds each service component to the type registry, which takes its published name and members
 * from the type's own `describe`; state records such as GameManager are not added here.
 */
#include "game/services/service_types.h"

#include "game/services/AdService.h"
#include "game/services/IconAdSlot.h"
#include "game/services/ServerIconAD.h"
#include "game/services/analyticsHandler.h"
#include "game/services/leaderBoardHandler.h"

namespace game {

void registerServiceTypes(engine::TypeRegistry& types) {
    types.add<AdService>();
    types.add<leaderBoardHandler>();
    types.add<analyticsHandler>();
    types.add<ServerIconAD>();
    types.add<IconAdSlot>();
}

}  // namespace game
