/*
 * Runs a lap race between the player and computer horses. The player's laps are counted in
 * onTriggerEnter on the finish volume, while the horses count their own and update only polls the
 * highest figure. Either path marks the result on the controller, hides the controls and reports 2
 * s later through invoke. decided() guards both paths, against a level that has ended and against
 * a missing controller.
 */
#include "game/missions/raceReferee.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "game/missions/activeHorseAI.h"
#include "game/play/gameControler.h"

namespace game {

void raceReferee::describe(engine::TypeBuilder<raceReferee>& type) {
    type.name("raceReferee")
        .field("laps", &raceReferee::laps)
        .field("minLapTime", &raceReferee::minLapTime)
        .field("halfwayDistance", &raceReferee::halfwayDistance)
        .field("playerLaps", &raceReferee::playerLaps)
        .field("lapText", &raceReferee::lapText)
        .field("GameControler", &raceReferee::GameControler)
        .method("reportWin", &raceReferee::reportWin)
        .method("reportLoss", &raceReferee::reportLoss);
}

void raceReferee::awake() {
    GameControler = gameControler::Instance();
    playerLaps = 0;
    // The lap clock starts here, so a crossing within the first minLapTime seconds, such as riding
    // over the line at the start, counts no lap.
    lastLapAt_ = time().time;
}

void raceReferee::start() {
    showLap();
}

// The lap being driven; after the last one it stays on the last.
void raceReferee::showLap() {
    if (lapText) {
        // With two laps, playerLaps 0 shows "Lap 1/2" and 1 shows "Lap 2/2"; at 2 the minimum
        // holds it at "Lap 2/2".
        lapText->text =
            "Lap " + std::to_string(std::min(playerLaps + 1, laps)) + "/" + std::to_string(laps);
    }
}

bool raceReferee::decided() const {
    return GameControler == nullptr || levelEnded(*GameControler);
}

int raceReferee::leadingHorseLaps() const {
    int most = 0;
    for (const activeHorseAI* horse : scene().findObjectsOfType<activeHorseAI>()) {
        most = std::max(most, horse->increaseHorseLap);
    }
    return most;
}

// Found once, not by a walk over the scene every frame; found again if it went inactive.
const engine::GameObject* raceReferee::player() {
    if (!player_ || !player_->activeInHierarchy()) {
        player_ = scene().findWithTag("Player");
    }
    return player_.get();
}

// Latches halfway_ once the player has been far enough from this object in a straight line. It
// stays set on the way back until a counted lap clears it.
void raceReferee::watchHalfway() {
    if (halfway_) {
        return;
    }
    if (halfwayDistance <= 0.0f) {
        halfway_ = true;
        return;
    }
    const engine::GameObject* racer = player();
    halfway_ = racer != nullptr && glm::distance(racer->transform().position(),
                                                 transform().position()) >= halfwayDistance;
}

void raceReferee::update() {
    watchHalfway();
    const int horseLaps = leadingHorseLaps();
    if (horseLaps > horseLapsSeen_) {
        horseLapsSeen_ = horseLaps;
        log().debug("race: a horse completes lap " + std::to_string(horseLaps) + " of " +
                    std::to_string(laps));
    }
    if (decided() || horseLaps < laps) {
        return;
    }
    GameControler->gameOver = true;
    GameControler->hideControls();
    log().debug("race: lost to a horse");
    invoke("reportLoss", resultDelay);
}

void raceReferee::onTriggerEnter(engine::Collider& other) {
    // enter comes first so that each collider is recorded whatever the later tests say, matching
    // the exit call in onTriggerExit. With minLapTime 8 and a lap at 20 s, a crossing at 27 s is
    // ignored and one at 28 s may count; an ignored one does not restart the clock.
    if (!inside_.enter(other) || !tagged(other, "Player") || decided() ||
        time().time - lastLapAt_ < minLapTime) {
        return;
    }
    // Checked again here because the flag was cleared by the last lap and update may not have run
    // since; with a halfwayDistance of 0 this sets it at once.
    watchHalfway();
    if (!halfway_) {
        return;
    }
    halfway_ = false;
    lastLapAt_ = time().time;
    ++playerLaps;
    log().debug("race: player lap " + std::to_string(playerLaps) + " of " + std::to_string(laps));
    showLap();
    if (playerLaps < laps) {
        return;
    }
    GameControler->gameWin = true;
    GameControler->starttime = false;
    GameControler->hideControls();
    invoke("reportWin", resultDelay);
}

void raceReferee::onTriggerExit(engine::Collider& other) {
    inside_.exit(other);
}

void raceReferee::reportWin() {
    if (GameControler) {
        GameControler->gameWinFunc();
    }
}

void raceReferee::reportLoss() {
    if (GameControler) {
        GameControler->gameOverFunc();
    }
}

}  // namespace game
