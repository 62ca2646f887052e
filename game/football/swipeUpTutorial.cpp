/*
 * Stops the player at a trigger and shows a hint while a stored setting equals 1. start() arms the
 * setting and fetches the level controller, which onTriggerEnter() then uses to reach both the
 * player object and the hint panel.
 */
#include "game/football/swipeUpTutorial.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/car_parking.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/gameConstants.h"

namespace game {

void swipeUpTutorial::describe(engine::TypeBuilder<swipeUpTutorial>& type) {
    type.name("swipeUpTutorial").field("GameControler", &swipeUpTutorial::GameControler);
}

void swipeUpTutorial::start() {
    engine::SettingsStore& store = gameConstants::store();
    // Only a stored 0 becomes 1. Another value is kept, and unless it is 1 the trigger does
    // nothing.
    if (store.getInt(storedKey) == 0) {
        store.setInt(storedKey, 1);
    }
    GameControler = gameControler::Instance();
    if (!GameControler) {
        throw engine::Error("swipeUpTutorial on \"" + gameObject().path() +
                            "\": no level controller");
    }
}

void swipeUpTutorial::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player") || gameConstants::store().getInt(storedKey) != 1) {
        return;
    }
    gameControler& level = required(GameControler, "swipeUpTutorial.GameControler");
    engine::GameObject& player = required(level.gamePlayer, "gameControler.gamePlayer");
    // Checked here because stopCarBody() and setCarKinematic() silently skip an object without a
    // body, which would leave the player unfrozen under the hint.
    if (player.getComponent<engine::Rigidbody>() == nullptr) {
        throw engine::Error("swipeUpTutorial: gameControler.gamePlayer \"" + player.path() +
                            "\" has no Rigidbody");
    }
    stopCarBody(player);
    setCarKinematic(player, true);
    // The panel is optional, unlike the controller and the player, whose absence throws.
    if (engine::GameObject* hint = level.swipeUpTutorial.get()) {
        hint->setActive(true);
    }
}

}  // namespace game
