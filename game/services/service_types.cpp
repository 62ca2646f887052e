#include "game/services/service_types.h"

#include "game/services/AdService.h"
#include "game/services/analyticsHandler.h"
#include "game/services/leaderBoardHandler.h"

namespace game {

void registerServiceTypes(engine::TypeRegistry& types) {
    types.add<AdService>();
    types.add<leaderBoardHandler>();
    types.add<analyticsHandler>();
}

}  // namespace game
