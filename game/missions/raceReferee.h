#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Text.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// Decides a horse race, on the finish volume: the player's body crossing it counts a lap (not
// sooner than minLapTime after the last, and only once the player has been halfwayDistance from
// the line since, so rocking over the line counts nothing); the first to
// complete `laps` decides the race. The player first wins the level, a computer horse (an
// activeHorseAI with its counted laps) first loses it; the result is reported 2 s later.
class raceReferee : public engine::Behaviour<raceReferee> {
public:
    static void describe(engine::TypeBuilder<raceReferee>& type);

    static constexpr float resultDelay = 2.0f;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void reportWin();
    void reportLoss();

    int laps = 2;
    float minLapTime = 8.0f;
    // How far from the line the player must get between laps (0: no distance asked).
    float halfwayDistance = 0.0f;
    int playerLaps = 0;
    // Where the lap the player is on shows ("Lap 1/2"); optional.
    engine::Ref<engine::Text> lapText;
    engine::Ref<gameControler> GameControler;

private:
    int leadingHorseLaps() const;
    bool decided() const;
    const engine::GameObject* player();
    void watchHalfway();
    void showLap();

    BodiesInside inside_;
    double lastLapAt_ = 0.0;
    int horseLapsSeen_ = 0;
    bool halfway_ = false;
    engine::Ref<engine::GameObject> player_;
    MissionFaults faults_;
};

}  // namespace game
