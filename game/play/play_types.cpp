/*
 * Adds four component types to the registry passed in by the caller, with one add call for each
 * type.
 */
#include "game/play/play_types.h"

#include "game/play/BookReadingScript.h"
#include "game/play/fadingProcess.h"
#include "game/play/gameControler.h"
#include "game/play/startText.h"

namespace game {

void registerPlayTypes(engine::TypeRegistry& types) {
    types.add<gameControler>();
    types.add<fadingProcess>();
    types.add<BookReadingScript>();
    types.add<startText>();
}

}  // namespace game
