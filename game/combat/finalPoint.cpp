/*
 * Turns the player's arrival into a win in two steps: the trigger marks the level as won and shows
 * the celebration at once, then levelComp starts the win sequence after a delay.
 */
#include "game/combat/finalPoint.h"

#include "engine/physics/Collider.h"
#include "game/combat/changeCam.h"
#include "game/play/gameControler.h"

namespace game {

void finalPoint::describe(engine::TypeBuilder<finalPoint>& type) {
    type.name("finalPoint")
        .field("once", &finalPoint::once)
        .field("GameControler", &finalPoint::GameControler)
        .field("confetiEffect", &finalPoint::confetiEffect)
        .method("levelComp", &finalPoint::levelComp);
}

void finalPoint::start() {
    once = false;
    GameControler = scene().findObjectOfType<gameControler>();
}

gameControler& finalPoint::controller() const {
    gameControler* level = GameControler.get();
    if (level == nullptr) {
        throw engine::Error("finalPoint on \"" + gameObject().path() +
                            "\": the scene has no level controller");
    }
    return *level;
}

void finalPoint::onTriggerEnter(engine::Collider& other) {
    // An object with the camera volume's name never counts as a finish, even if it carries this
    // component.
    if (once || !other.gameObject().compareTag("Player") ||
        gameObject().name() == changeCam::volumeName) {
        return;
    }
    gameControler& level = controller();
    // A won level is not won again: a second win would pay the reward twice.
    if (level.gameOver || level.timeOver || level.gameWin) {
        return;
    }
    once = true;
    // Set at once and not after the delay, so that during the wait playerLoses can no longer turn
    // the result into a loss.
    level.gameWin = true;
    level.hideControls();
    for (const auto& effect : confetiEffect) {
        // Entries whose object is unset or gone are skipped.
        if (engine::GameObject* shown = effect.get()) {
            shown->setActive(true);
        }
    }
    invoke(&finalPoint::levelComp, winDelay);
}

void finalPoint::levelComp() {
    controller().gameWinFunc();
}

}  // namespace game
